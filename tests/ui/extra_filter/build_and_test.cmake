# Configures and builds the window tests with the filter type of this folder
# added to the core's table, checks that the table has it, and runs them.
#   cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DFIXTURE=... -DTESTS=a,b,c -P build_and_test.cmake
string(REPLACE "," ";" tests "${TESTS}")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${status}): ${command}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  -DTERVALO_BUILD_REPORT=OFF -DTERVALO_EXTRA_FILTER_DIR=${FIXTURE})
run(${CMAKE_COMMAND} --build ${BINARY_DIR} -j 2 --target ${tests})

# The third page is there: the window test's rows name it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${BINARY_DIR}/tests/ui/tform1_test -datatags
  OUTPUT_VARIABLE tags RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT tags MATCHES "controls page 2 sizeList")
  message(FATAL_ERROR "the test build's window has no third page")
endif()

list(JOIN tests "|" pattern)
run(${CMAKE_CTEST_COMMAND} --test-dir ${BINARY_DIR} -R "^(${pattern})($|[.])" --output-on-failure)
