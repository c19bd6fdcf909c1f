# The game's icon (app/game_icon, the picture the window shows too), drawn at build time by
# tools/render_icon.cpp: for the desktop entry in the native build, for the page's manifest in
# the web build.
add_executable(framberg-render-icon ${PROJECT_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(framberg-render-icon PRIVATE framberg_game_icon)
if(EMSCRIPTEN)
  # Run by node at build time, writing the machine's own files; by node alone, without the
  # options the toolchain's emulator gives it that this node refuses.
  find_program(FRAMBERG_NODE NAMES node nodejs REQUIRED)
  target_link_options(framberg-render-icon PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
  set_target_properties(framberg-render-icon PROPERTIES CROSSCOMPILING_EMULATOR ${FRAMBERG_NODE})
endif()

# framberg_draw_icons(OUTPUTS_VAR PATTERN SIZE...): the icon drawn at each size (a whole multiple
# of the figure's 16 screen pixels) into PATTERN with @SIZE@ put for the size; the files in
# OUTPUTS_VAR.
function(framberg_draw_icons outputs_var pattern)
  set(outputs)
  foreach(size IN LISTS ARGN)
    string(REPLACE @SIZE@ ${size} icon ${pattern})
    get_filename_component(folder ${icon} DIRECTORY)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND framberg-render-icon ${icon} ${size}
      DEPENDS framberg-render-icon
      COMMENT "Drawing the ${size}x${size} icon")
    list(APPEND outputs ${icon})
  endforeach()
  set(${outputs_var} ${outputs} PARENT_SCOPE)
endfunction()
