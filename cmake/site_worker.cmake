# Writes the page's worker (web/service-worker.js) for one build of the site:
#
#   cmake -DSITE=FOLDER -DFILES="NAME;..." -DWORKER=TEMPLATE -P site_worker.cmake
#
# puts into FOLDER/service-worker.js the names of the files it keeps with the SHA-256 of each as
# the build left it, and its cache's name from the SHA-256 of those: a build that changes any of
# the files has a new name, and the worker of one build never serves another's files.
foreach(variable SITE FILES WORKER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "site_worker.cmake needs -D${variable}=...")
  endif()
endforeach()
set(FRAMBERG_SITE_FILES)
foreach(name IN LISTS FILES)
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "site_worker.cmake: the site has no ${name}")
  endif()
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND FRAMBERG_SITE_FILES " ${name}=${sum}")
endforeach()
string(STRIP "${FRAMBERG_SITE_FILES}" FRAMBERG_SITE_FILES)
string(SHA256 FRAMBERG_SITE_HASH "${FRAMBERG_SITE_FILES}")
string(SUBSTRING ${FRAMBERG_SITE_HASH} 0 16 FRAMBERG_SITE_HASH)
configure_file(${WORKER} ${SITE}/service-worker.js @ONLY)
