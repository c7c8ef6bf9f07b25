# Only the headers that most files need: every file pays for the templates of all that are listed.
set(OVX_COMMON_HEADERS <QAbstractItemModel> <QAction> <QApplication> <QDialog> <QDir> <QLayout> <QPainter> <QPointer>
    <algorithm> <array> <deque> <functional> <memory> <optional> <ranges> <vector>)

# Makes a precompiled header that other targets reuse.
function(ovx_precompiled name)
    cmake_parse_arguments(PARSE_ARGV 1 extra "" "" "HEADERS;LIBRARIES")
    add_library(${name} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Xml ${extra_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${OVX_COMMON_HEADERS} ${extra_HEADERS})
endfunction()

ovx_precompiled(ovx_pch)

# Gives a target every source file below the current folder, Qt and the precompiled header.
function(ovx_folder_sources target)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp *.h)
    target_sources(${target} PRIVATE ${sources})
    ovx_use_qt(${target})
endfunction()

function(ovx_use_qt target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC Qt6::Widgets Qt6::Xml)
    target_precompile_headers(${target} REUSE_FROM ovx_pch)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_PATH_PREFIX ON DEFINE_SYMBOL "")
    # Otherwise moc overlooks files that are new since the last build.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
endfunction()

# One folder of the module, as a static library that may use the libraries given after its name.
function(ovx_module_folder target)
    add_library(${target} STATIC)
    ovx_folder_sources(${target})
    target_link_libraries(${target} PUBLIC ${ARGN})
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/ovx/forms)
    add_dependencies(${target} ovx_forms)
    set_target_properties(${target} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
endfunction()

# Builds everything below OVX_INSTALLATION_DIR; each folder that installs something adds its target to it.
add_custom_target(installation ALL)

# Goes before a program that the build runs, so that it neither reads nor writes the user's home folder.
set(OVX_WITH_BUILD_HOME ${CMAKE_COMMAND} -E env --unset=OVX_INSTALLATION OVX_HOME=${PROJECT_BINARY_DIR}/home)
