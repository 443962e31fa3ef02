# The map page: its own parts are compiled into quill_online; Leaflet and its marker
# clusters (Debian's libjs-leaflet and libjs-leaflet.markercluster) are staged beside
# the program in share/quillmap/leaflet, which the install rule of the resource folder
# carries along. The page refers to them by relative URLs the map panel serves.
set(map_part_dir ${PROJECT_SOURCE_DIR}/resources/map)
set(map_parts Head=${map_part_dir}/map_head.html Library=${map_part_dir}/map_library.html
  Style=${map_part_dir}/map_style.css Script=${map_part_dir}/map_script.js Tail=${map_part_dir}/map_tail.html)
set(map_part_files)
foreach(part IN LISTS map_parts)
  string(REGEX REPLACE "^[A-Za-z]+=" "" file "${part}")
  list(APPEND map_part_files ${file})
endforeach()
set(map_parts_cpp ${PROJECT_BINARY_DIR}/generated/map_page_parts_data.cpp)
add_custom_command(OUTPUT ${map_parts_cpp}
  COMMAND ${CMAKE_COMMAND} -DOUT=${map_parts_cpp} "-DPARTS=${map_parts}" -P ${map_part_dir}/embed_page_parts.cmake
  DEPENDS ${map_part_files} ${map_part_dir}/embed_page_parts.cmake VERBATIM)
target_sources(quill_online PRIVATE ${map_parts_cpp})

set(leaflet_source /usr/share/javascript/leaflet)
set(leaflet_stage ${PROJECT_BINARY_DIR}/share/quillmap/leaflet)
foreach(file leaflet.js leaflet.css leaflet.markercluster.js MarkerCluster.css MarkerCluster.Default.css
             images/layers.png images/layers-2x.png images/marker-icon.png images/marker-icon-2x.png
             images/marker-shadow.png)
  configure_file(${leaflet_source}/${file} ${leaflet_stage}/${file} COPYONLY)
endforeach()
foreach(package libjs-leaflet libjs-leaflet.markercluster)
  if(EXISTS /usr/share/doc/${package}/copyright)
    configure_file(/usr/share/doc/${package}/copyright ${leaflet_stage}/COPYING.${package} COPYONLY)
  endif()
endforeach()
