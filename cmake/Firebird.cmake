# The Firebird 3 client library and its object-oriented C++ API headers.
find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_CLIENT_LIBRARY NAMES fbclient REQUIRED)
add_library(firebird_client INTERFACE)
target_include_directories(firebird_client SYSTEM INTERFACE ${FIREBIRD_INCLUDE_DIR})
target_link_libraries(firebird_client INTERFACE ${FIREBIRD_CLIENT_LIBRARY})
