# qinghe_warnings(target): the project's warning set, errors when QINGHE_WERROR is on.
function(qinghe_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /utf-8 $<$<BOOL:${QINGHE_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                                             $<$<BOOL:${QINGHE_WERROR}>:-Werror>)
  endif()
endfunction()
