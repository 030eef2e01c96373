# The screen templates, placed among the built-in resources as Resources/UI/<panel>.prefab.
file(GLOB spyglass_ui_templates CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/UI/*.prefab)
set(spyglass_ui_out)
foreach(src ${spyglass_ui_templates})
  get_filename_component(fname ${src} NAME)
  set(dst ${SPYGLASS_PACKAGED_DIR}/Resources/UI/${fname})
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
                     DEPENDS ${src} VERBATIM)
  list(APPEND spyglass_ui_out ${dst})
endforeach()
add_custom_target(ui_templates ALL DEPENDS ${spyglass_ui_out})
add_dependencies(game ui_templates)
