# cmake -DSRC=<source tree> -DOUT=<folder> -P WebStage.cmake
# Lays out share/sunnyward/{assets,config} for the page's asset package, as an install would.
set(share ${OUT}/share/sunnyward)
file(REMOVE_RECURSE ${OUT}/share)
file(COPY ${SRC}/assets/ DESTINATION ${share}/assets
     PATTERN promo-sample EXCLUDE PATTERN walkthroughs EXCLUDE PATTERN README.md EXCLUDE)
file(GLOB_RECURSE json RELATIVE ${share}/assets ${share}/assets/*.json)
foreach(rel ${json})
  execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${share}/assets/${rel} -DOUT=${share}/assets/${rel}
                  -P ${SRC}/packaging/CompactJson.cmake)
endforeach()
file(COPY ${SRC}/config/settings.json DESTINATION ${share}/config)
# The window's font: Debian's fonts-dejavu-core, which the desktop reads from the system.
file(COPY /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf DESTINATION ${share}/assets/fonts)
file(TOUCH ${OUT}/.staged)
