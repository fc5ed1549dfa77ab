# cmake -DDIR=<the page's folder> -DIN=<sw.js.in> -P WebServiceWorker.cmake
# Writes DIR/sw.js with the list of the page's files and a fingerprint of their contents.
set(files index.html page.js page.css manifest.webmanifest icon.svg icon-192.png icon-512.png
    sunnyward.js sunnyward.wasm sunnyward.data)
set(all "")
set(list "")
foreach(f ${files})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "the page has no ${f}")
  endif()
  file(SHA256 ${DIR}/${f} sum)
  string(APPEND all "${sum}")
  string(APPEND list "\"${f}\", ")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 SW_VERSION)
string(APPEND list "\"./\"")
set(SW_FILES ${list})
configure_file(${IN} ${DIR}/sw.js @ONLY)
