# Unpacks a zip into an empty folder, as a user unpacking the portable build would:
#   cmake -DZIP=file.zip -DDIR=folder -P unpack-zip.cmake
if(NOT ZIP OR NOT DIR)
  message(FATAL_ERROR "usage: cmake -DZIP=file.zip -DDIR=folder -P unpack-zip.cmake")
endif()
if(NOT EXISTS ${ZIP})
  message(FATAL_ERROR "no zip at ${ZIP}: build the release target first")
endif()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${DIR})
message(STATUS "unpacked ${ZIP} into ${DIR}")
