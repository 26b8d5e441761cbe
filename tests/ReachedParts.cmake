# The parts each test program reaches through the objects it links, beyond
# the parts its folder names: a component's object is a batch of eight files,
# and the files a program never runs still call what they call. The programs
# are linked without dropping unreached code (qent_test_program), so a part
# left out fails the link on every platform. Called once every test folder is
# added; the Windows build without its full suite has only some programs.
function(qent_test_reached_parts)
  set(reached
    test_attitude_events qent_fdmath_optwrap
    test_attitude_hix qent_fdmath_optwrap
    test_attitude_pointing qent_fdmath_optwrap
    test_attitude_timeline qent_fdmath_optwrap
    test_interface_engines_attitude qent_fdmath_optwrap
    test_docs qent_fdmath_optwrap
    test_interface_outputs qent_fdmath_optwrap
    test_interface_reporting qent_fdmath_optwrap
    test_interface_session qent_fdmath_optwrap
    test_attitude_generation qent_fdmath_optwrap
    test_attitude_model qent_fdmath_optwrap
    test_attitude_spice qent_fdmath_optwrap
    test_attitude_xml qent_fdmath_optwrap
    test_interface_time qent_fdmath_optwrap
    test_interface_engines_environment qent_fdmath_optwrap
    # The environment engine's scheduling core also reaches the executor, the
    # output writer and the event handler's lookups, which its tests never call.
    test_interface_engines_environment qent_double_yrk_executor
    test_interface_engines_environment qent_double_yrk_event_lookups
    test_interface_engines_environment qent_double_yrk_event_reader_services
    test_yrkng_events qent_double_yrk_executor
    test_yrkng_parsers qent_double_yrk_evf_writer
    test_yrkng_parsers qent_double_yrk_executor
    # The common copies reach the event handler, the executor and the output
    # writer only through the core's code they leave unreferenced.
    test_yrkng_common qent_double_yrk_event_lookups
    test_yrkng_common qent_double_yrk_event_reader_services
    test_yrkng_common qent_double_yrk_executor
    # The timeline writers' program reaches the event-file writer through the
    # event handler and the writers manager it does not run.
    test_yrkng_timeline_writers qent_double_yrk_evf_writer
    # The input reader and the pointing handler call the event handler's
    # reader services, and those the event-file writer (its double: the
    # core's tests write no event file).
    test_yrkng_core qent_yrk_event_reader_services
    test_yrkng_core qent_double_yrk_evf_writer
    # The plugin interface's program reaches the MDB handler's generators and
    # their feedback through the writers it links (the sanitizers' build pulls
    # that object in).
    test_yrkng_plugin_api_impl qent_yrk_mdb_generation)
  while(reached)
    list(POP_FRONT reached program part)
    if(TARGET ${program})
      target_link_libraries(${program} PRIVATE ${part})
    endif()
  endwhile()
endfunction()
