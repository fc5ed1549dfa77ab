# The shipped assets: everything under assets/ but the development-only parts, with the scene
# and prefab JSON written compactly (about half their size; the game reads the same values).
#
# The cross-promotion sample is for development: scripts/serve-promo serves it from the source
# tree, its settings name a server on 127.0.0.1, and no shipped scene or walkthrough reads it.
# The READMEs are guides for whoever edits the assets.
file(GLOB_RECURSE SW_ASSET_JSON CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets
     ${PROJECT_SOURCE_DIR}/assets/*.json)
list(FILTER SW_ASSET_JSON EXCLUDE REGEX "^promo-sample/")
set(SW_COMPACT_ASSETS ${PROJECT_BINARY_DIR}/compact-assets)
set(SW_COMPACT_JSON)
foreach(rel ${SW_ASSET_JSON})
  set(out ${SW_COMPACT_ASSETS}/${rel})
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/assets/${rel} -DOUT=${out}
                             -P ${PROJECT_SOURCE_DIR}/packaging/CompactJson.cmake
                     DEPENDS ${PROJECT_SOURCE_DIR}/assets/${rel} ${PROJECT_SOURCE_DIR}/packaging/CompactJson.cmake
                     VERBATIM)
  list(APPEND SW_COMPACT_JSON ${out})
endforeach()
add_custom_target(sw_compact_assets ALL DEPENDS ${SW_COMPACT_JSON})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SW_SHARE_DIR}/assets
        PATTERN promo-sample EXCLUDE
        PATTERN README.md EXCLUDE
        PATTERN *.json EXCLUDE)
install(DIRECTORY ${SW_COMPACT_ASSETS}/ DESTINATION ${SW_SHARE_DIR}/assets)
