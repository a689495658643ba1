# Runs protoc for zq_embed_proto_set:
#   cmake -DPROTOC=<protoc> -DROOT=<import root> -DOUT=<set.pb> -DPROTOS=<a;b;...> -P CompileProtoSet.cmake
# The IM service's command files all import im.proto, used or not; protoc's
# note on each unused import is dropped, everything else it says is shown.
execute_process(
  COMMAND ${PROTOC} -I${ROOT} --include_imports --descriptor_set_out=${OUT} ${PROTOS}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX REPLACE "[^\n]*: warning: Import [^\n]* is unused\\.\n?" "" output "${output}")
if(NOT output STREQUAL "")
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "protoc failed (${result})")
endif()
