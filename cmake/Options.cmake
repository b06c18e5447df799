# Compiler settings shared by every target of the project.
add_library(tirvo_options INTERFACE)
target_compile_features(tirvo_options INTERFACE cxx_std_20)
target_compile_options(tirvo_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# Every literal that reaches the user must be written as UTF-8 on purpose.
target_compile_definitions(tirvo_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
