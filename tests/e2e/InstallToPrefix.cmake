# cmake -DBUILD_DIR=... -DPREFIX=... -P InstallToPrefix.cmake
# Installs the build into an empty PREFIX, as a user's `cmake --install` would.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" COMMAND_ERROR_IS_FATAL ANY)
