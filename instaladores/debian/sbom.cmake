# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS): beside each, its bill of
# materials (<package>.cdx.json), of the files it installs as dpkg-deb unpacks them.
list(GET CPACK_LANCADOR_TERCEIROS 0 terceiros_py)
list(GET CPACK_LANCADOR_TERCEIROS 1 componentes)
string(REGEX REPLACE "^/" "" programa ${CPACK_PACKAGING_INSTALL_PREFIX})
# The packages are still where CPack made them, to be copied into CPACK_PACKAGE_DIRECTORY.
foreach(pacote IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(nome ${pacote} NAME)
    set(arvore "${CPACK_TEMPORARY_DIRECTORY}/sbom")
    file(REMOVE_RECURSE ${arvore})
    execute_process(COMMAND dpkg-deb -x ${pacote} ${arvore} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND /usr/bin/python3 ${terceiros_py} sbom ${componentes} ${arvore}
                            ${CPACK_PACKAGE_DIRECTORY}/${nome}.cdx.json --pacote ${pacote} --programa ${programa}
                            --versao ${CPACK_PACKAGE_VERSION}
                    COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${arvore})
endforeach()
