# The two bitmap fonts, converted at build time from Debian's font packages
# by tools/font_convert into generated sources of platform_core:
#   8 x 16 text font:     xfonts-terminus-dos (ter-u16n_ibm437, SIL OFL 1.1, see fonts/)
#   8 x 8 graphics font:  xfonts-base (Schumacher clR8x8, see fonts/)
# The converter reads the gzip-compressed PCF files through zlib (zlib1g-dev).
set(MERIDAN_TEXT_FONT "/usr/share/fonts/X11/misc/ter-u16n_ibm437.pcf.gz"
    CACHE FILEPATH "8 x 16 code-page-437 font in PCF format")
set(MERIDAN_GRAPHICS_FONT "/usr/share/fonts/X11/misc/clR8x8.pcf.gz"
    CACHE FILEPATH "8 x 8 font in PCF format")

if(NOT EXISTS "${MERIDAN_TEXT_FONT}")
  message(FATAL_ERROR "The text font ${MERIDAN_TEXT_FONT} is missing: "
                      "install it with 'apt-get install xfonts-terminus-dos'.")
endif()
if(NOT EXISTS "${MERIDAN_GRAPHICS_FONT}")
  message(FATAL_ERROR "The graphics font ${MERIDAN_GRAPHICS_FONT} is missing: "
                      "install it with 'apt-get install xfonts-base'.")
endif()
find_package(ZLIB)
if(NOT ZLIB_FOUND)
  message(FATAL_ERROR "zlib is missing (the font converter needs it): "
                      "install it with 'apt-get install zlib1g-dev'.")
endif()

add_executable(font_convert ${CMAKE_SOURCE_DIR}/tools/font_convert.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/cp437.cpp)
target_link_libraries(font_convert PRIVATE ZLIB::ZLIB)

set(font_out "${CMAKE_BINARY_DIR}/generated/platform")
file(MAKE_DIRECTORY "${font_out}")
add_custom_command(
  OUTPUT "${font_out}/font_text_data.cpp"
  COMMAND font_convert text "${MERIDAN_TEXT_FONT}" "${font_out}/font_text_data.cpp"
  DEPENDS font_convert "${MERIDAN_TEXT_FONT}"
  COMMENT "Converting the 8 x 16 text font" VERBATIM)
add_custom_command(
  OUTPUT "${font_out}/font_graphics_data.cpp"
  COMMAND font_convert graphics "${MERIDAN_GRAPHICS_FONT}" "${font_out}/font_graphics_data.cpp"
  DEPENDS font_convert "${MERIDAN_GRAPHICS_FONT}"
  COMMENT "Converting the 8 x 8 graphics font" VERBATIM)

set(MERIDAN_FONT_SOURCES "${font_out}/font_text_data.cpp" "${font_out}/font_graphics_data.cpp")
