# vombrel_folder_library(<name> [DEPS ...] [PRIVATE_DEPS ...]): one static
# library made of every .cpp file in the calling folder. DEPS are passed on to
# the library's users, PRIVATE_DEPS are not.
function(vombrel_folder_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
    if(NOT sources MATCHES "\\.cpp")
        # A folder without code yet only passes its dependencies on.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} vombrel_warnings)
endfunction()

# vombrel_folder_tests(DEPS ...): one Qt Test executable per tst_*.cpp file in
# the calling folder, registered with CTest; widgets run offscreen.
function(vombrel_folder_tests)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    foreach(test_source ${tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        set(target ${folder}_${test_name})
        add_executable(${target} ${test_source})
        target_link_libraries(${target} PRIVATE ${ARG_DEPS} vombrel_test_support Qt6::Test
                              Qt6::Widgets vombrel_warnings)
        add_test(NAME ${folder}/${test_name} COMMAND ${target})
        set_tests_properties(${folder}/${test_name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VOMBREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};VOMBREL_PROGRAM_DIR=${VOMBREL_PROGRAM_DIR}"
            TIMEOUT 120)
    endforeach()
endfunction()
