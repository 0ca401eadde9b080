# The CMake package of the installed engine: find_package(Quorvantel) in
# another project gives it quorvantel::engine, which links quorvantel::base.
include(CMakePackageConfigHelpers)

set(QV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvantel)
install(EXPORT QuorvantelTargets NAMESPACE quorvantel:: DESTINATION ${QV_PACKAGE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuorvantelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/QuorvantelConfig.cmake INSTALL_DESTINATION ${QV_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuorvantelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuorvantelConfig.cmake
              ${PROJECT_BINARY_DIR}/QuorvantelConfigVersion.cmake
        DESTINATION ${QV_PACKAGE_DIR})
