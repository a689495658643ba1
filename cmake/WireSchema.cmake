# The wire schema is compiled at build time into a descriptor set that the
# program embeds; the transforms work on dynamic messages through it, so no
# generated message classes enter the build.
find_program(ZQ_PROTOC protoc REQUIRED)

# zq_embed_proto_set(<target> <function> <import root> <proto files...>):
# a static library whose <function>() answers the serialised descriptor set
# of the files and everything they import.
function(zq_embed_proto_set target function root)
  set(protos ${ARGN})
  set(descriptors ${CMAKE_CURRENT_BINARY_DIR}/${target}.pb)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  add_custom_command(
    OUTPUT ${descriptors}
    COMMAND ${CMAKE_COMMAND} -DPROTOC=${ZQ_PROTOC} -DROOT=${root} -DOUT=${descriptors} "-DPROTOS=${protos}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CompileProtoSet.cmake
    DEPENDS ${protos} ${PROJECT_SOURCE_DIR}/cmake/CompileProtoSet.cmake
    COMMENT "Compiling the wire schema of ${target}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${descriptors} -DOUTPUT=${source} -DFUNCTION=${function}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    DEPENDS ${descriptors} ${PROJECT_SOURCE_DIR}/cmake/EmbedBytes.cmake
    VERBATIM)
  add_library(${target} STATIC ${source})
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()
