# Run by CPack once it has laid out each package's files and before it makes the packages
# (CPACK_PRE_BUILD_SCRIPTS): each package gets its copyright file and the changelog where Debian
# keeps them, /usr/share/doc/<package>, outside the program's folder in /opt; the program's
# package also gets the bill of materials of its part of that folder, in the folder. They are added here
# rather than by install rules, which also lay out the program's folder for the tests and for
# Windows. CPack lays out each install component's files in a folder of the component's name.
set(VERSAO ${CPACK_PACKAGE_VERSION})
set(CONTATO ${CPACK_PACKAGE_CONTACT})
set(NOME ${CPACK_LANCADOR_NOME})
foreach(componente IN LISTS CPACK_COMPONENTS_ALL)
    string(TOUPPER ${componente} chave)
    set(pacote ${CPACK_DEBIAN_${chave}_PACKAGE_NAME})
    set(arvore "${CPACK_TEMPORARY_DIRECTORY}/${componente}")
    if(NOT pacote)
        message(FATAL_ERROR "the install component \"${componente}\" has no Debian package: "
                            "name one with CPACK_DEBIAN_${chave}_PACKAGE_NAME (cmake/Pacotes.cmake)")
    endif()
    if(NOT IS_DIRECTORY "${arvore}")
        message(FATAL_ERROR "no files of the package ${pacote} where CPack lays them out: ${arvore}")
    endif()
    set(documentos "${arvore}/usr/share/doc/${pacote}")
    file(MAKE_DIRECTORY ${documentos})
    file(COPY_FILE ${CPACK_LANCADOR_DEBIAN}/copyright ${documentos}/copyright)
    configure_file(${CPACK_LANCADOR_DEBIAN}/changelog.in ${documentos}/changelog @ONLY)
    execute_process(COMMAND gzip -9nf ${documentos}/changelog COMMAND_ERROR_IS_FATAL ANY)
    if(componente STREQUAL programa)
        list(GET CPACK_LANCADOR_TERCEIROS 0 terceiros_py)
        list(GET CPACK_LANCADOR_TERCEIROS 1 componentes)
        set(pasta "${arvore}${CPACK_PACKAGING_INSTALL_PREFIX}")
        execute_process(COMMAND /usr/bin/python3 ${terceiros_py} sbom ${componentes} ${pasta}
                                ${pasta}/RelLicensaCliente.cdx.json --versao ${VERSAO}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
