# The page's scripts, style and markup, and the tests' scripts, held to
# ESLint (web/eslint.config.mjs), Prettier's layout (web/.prettierrc.json)
# and html-validate (web/.htmlvalidate.json), each tool as pinned in
# web/test-dependencies. Fails when any of them finds anything; to rewrite
# the layout instead, run Prettier with --write in web/.
#   cmake -DNODE=node -DWEB=path/to/web -P lint.cmake
cmake_minimum_required(VERSION 3.25)

set(tools ${WEB}/test-dependencies/node_modules)
set(scripts page tests eslint.config.mjs)
set(eslint ${tools}/eslint/bin/eslint.js --max-warnings 0 ${scripts})
set(prettier ${tools}/prettier/bin/prettier.cjs --check ${scripts} page/page.css page/page.html page/package.json tsconfig.json
             .prettierrc.json .htmlvalidate.json)
set(html_validate ${tools}/html-validate/bin/html-validate.mjs page/page.html)

set(failed "")
foreach(tool IN ITEMS eslint prettier html_validate)
  list(GET ${tool} 0 program)
  if(NOT EXISTS ${program})
    message(FATAL_ERROR "no ${program}: run tools/install-dependencies web")
  endif()
  execute_process(COMMAND ${NODE} ${${tool}} WORKING_DIRECTORY ${WEB} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(APPEND failed ${tool})
  endif()
endforeach()
if(failed)
  list(JOIN failed ", " failed)
  message(FATAL_ERROR "${failed} found faults")
endif()
