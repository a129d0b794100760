# Warnings are set per target. Every target of ours gets the base set, as errors; the code we
# write for the program (engine, game, host, tools) also gets the strict set, which catches
# narrowing, shadowed names, C casts and polymorphic classes without virtual destructors.
set(STAGE_BASE_WARNINGS -Wall -Wextra -Wpedantic -Werror)
set(STAGE_STRICT_WARNINGS -Wshadow -Wconversion -Wnon-virtual-dtor -Wold-style-cast)

# stage_target_warnings(TARGET [STRICT]): the base set on TARGET, and the strict set with STRICT.
function(stage_target_warnings target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "STRICT" "" "")
  target_compile_options(${target} PRIVATE ${STAGE_BASE_WARNINGS})
  if(ARG_STRICT)
    target_compile_options(${target} PRIVATE ${STAGE_STRICT_WARNINGS})
  endif()
endfunction()
