# The site's index.html: web/index.html with the size in bytes of the game's module, which the
# page's loading bar counts up to (cmake -DWASM=... -DIN=... -DOUT=... -P site_page.cmake).
file(SIZE ${WASM} FRAMBERG_WASM_BYTES)
configure_file(${IN} ${OUT} @ONLY)
