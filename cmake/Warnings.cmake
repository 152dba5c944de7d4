# tsn_warnings(target): the house warning set, errors when TSN_WERROR is on.
function(tsn_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wundef -Wformat=2
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual>
    $<$<BOOL:${TSN_WERROR}>:-Werror>)
endfunction()
