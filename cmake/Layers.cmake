# A layer's headers are included by their path from src/ ("kit/RecordDialog.h"). Each layer
# library exposes only its own folder, through a folder of its own in the build tree, so a
# target sees the headers of the layers it links and no others: an upward include fails to
# compile instead of creeping in.
function(tirvo_expose_headers target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
