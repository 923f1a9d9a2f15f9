# Writes the site's service worker with the build's version: the project's version and the
# first 12 hex digits of a SHA-256 over every file it keeps, so any change of any file makes
# a new version and browsers take the new build.
#   cmake -DSITE=dir -DVERSION=x.y.z -DTEMPLATE=sw.js.in -P ServiceWorker.cmake
set(files index.html deadtown.js deadtown.wasm deadtown.data manifest.webmanifest
  icons/deadtown-192.png icons/deadtown-512.png)
set(sums "")
set(list "")
foreach(name ${files})
  if(NOT EXISTS ${SITE}/${name})
    message(FATAL_ERROR "service worker: ${SITE}/${name} is missing")
  endif()
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${name} ${sum}\n")
  string(APPEND list "'./${name}', ")
endforeach()
string(SHA256 all "${sums}")
string(SUBSTRING ${all} 0 12 short)
set(WEB_BUILD_VERSION "${VERSION}-${short}")
string(REGEX REPLACE ", $" "" WEB_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
message(STATUS "web build ${WEB_BUILD_VERSION}")
