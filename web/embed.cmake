# Writes OUTPUT, the page as one file that works opened from disk: the markup
# TEMPLATE with its style sheet (the <link> to page.css) replaced by STYLE,
# its module script (<script type="module" src="main.js">) by SCRIPT (the
# bundle esbuild made of the page's modules), @PAGE_MODULE_BASE64@ by the
# WebAssembly module MODULE (gzip-compressed) as base64, and @PAGE_POLICY@ by
# the page's Content-Security-Policy: nothing may be loaded or sent, and
# nothing runs or styles the page but its own script and style sheet, named
# by their SHA-256 hashes, and the module compiled from its bytes.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND base64 -w 0 "${MODULE}" OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR encoded STREQUAL "")
  message(FATAL_ERROR "cannot encode ${MODULE} (base64 from coreutils is needed)")
endif()

file(READ "${SCRIPT}" script)
file(READ "${STYLE}" style)
if(script MATCHES "</script|<!--")
  message(FATAL_ERROR "${SCRIPT} holds </script or <!--, which would end the page's script early")
endif()
if(style MATCHES "</style")
  message(FATAL_ERROR "${STYLE} holds </style, which would end the page's style sheet early")
endif()

file(READ "${TEMPLATE}" page)
string(REGEX MATCH "<link rel=\"stylesheet\" href=\"page\\.css\" ?/?>" style_link "${page}")
string(REGEX MATCH "<script type=\"module\" src=\"main\\.js\"></script>" script_tag "${page}")
if(NOT style_link OR NOT script_tag OR NOT page MATCHES "@PAGE_MODULE_BASE64@")
  message(FATAL_ERROR "${TEMPLATE} lacks the style sheet's link, the module script or @PAGE_MODULE_BASE64@")
endif()
string(REPLACE "${style_link}" "<style>${style}</style>" page "${page}")
# A classic script rather than a module script, which would wait for the end
# of parsing: it runs where it stands, before the first layout, as the
# page's listeners need.
string(REPLACE "${script_tag}" "<script>${script}</script>" page "${page}")
string(REPLACE "@PAGE_MODULE_BASE64@" "${encoded}" page "${page}")

# The base64 of the bytes written as the hexadecimal digits `hex`, into
# `out`: each three bytes (six digits) as four characters of 6 bits, the
# last one or two bytes padded with "=".
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(text "")
  foreach(at RANGE 0 ${length} 6)
    if(at EQUAL length)
      break()
    endif()
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" digits)
    math(EXPR missing "6 - ${digits}")
    string(REPEAT "0" ${missing} zeros)
    math(EXPR value "0x${group}${zeros}")
    math(EXPR kept "${digits} / 2 + 1")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      if(kept GREATER 0)
        string(SUBSTRING "${alphabet}" ${index} 1 character)
        string(APPEND text "${character}")
        math(EXPR kept "${kept} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(SHA256 style_hash "${style}")
string(SHA256 script_hash "${script}")
hex_to_base64(${style_hash} style_hash)
hex_to_base64(${script_hash} script_hash)
set(policy "default-src 'none'; script-src 'sha256-${script_hash}' 'wasm-unsafe-eval'; ")
string(APPEND policy "style-src 'sha256-${style_hash}'; base-uri 'none'; form-action 'none'")
if(NOT page MATCHES "@PAGE_POLICY@")
  message(FATAL_ERROR "${TEMPLATE} lacks @PAGE_POLICY@, the Content-Security-Policy's place")
endif()
string(REPLACE "@PAGE_POLICY@" "${policy}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
