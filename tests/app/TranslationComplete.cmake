# Runs lupdate over the window's sources into a copy of each translation
# (the file itself is left alone) and fails when the copy has a message
# without a finished translation (new or unfinished) or one that the
# sources no longer have (vanished or obsolete): the translation then is
# not the complete translation of the texts the window shows.
#
# Variables: LUPDATE (the program), SOURCES_LIST (file with one source per
# line), TS_FILES (;-separated), WORK_DIR (for the copies), OPTIONS.
file(MAKE_DIRECTORY ${WORK_DIR})
set(failed FALSE)
foreach(ts IN LISTS TS_FILES)
    get_filename_component(name ${ts} NAME)
    set(copy ${WORK_DIR}/${name})
    file(COPY_FILE ${ts} ${copy})
    execute_process(COMMAND ${LUPDATE} -silent ${OPTIONS} @${SOURCES_LIST} -ts ${copy}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
    endif()
    file(STRINGS ${copy} lines)
    set(context "")
    set(source "")
    foreach(line IN LISTS lines)
        if(line MATCHES "<name>(.*)</name>")
            set(context ${CMAKE_MATCH_1})
        elseif(line MATCHES "<source>(.*)")
            set(source ${CMAKE_MATCH_1})
        elseif(line MATCHES "<translation[^>]*type=\"(unfinished|vanished|obsolete)\"")
            message(SEND_ERROR "${name}: ${CMAKE_MATCH_1} in ${context}: ${source}")
            set(failed TRUE)
        endif()
    endforeach()
endforeach()
if(failed)
    message(FATAL_ERROR "The translations are not complete (update them with the target update_translations)")
endif()
