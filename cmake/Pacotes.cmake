# The packages an administrator installs, from what `cmake --install` lays out:
# - Windows: the installers, below (scripts/windows.sh zips the folder);
# - Linux: two Debian packages, made by `cpack` in the build tree, each with its part of the folder
#   under /opt/RelLicensaCliente and the Debian packages it needs declared, so that
#   `apt-get install ./<package>.deb` brings them in:
#   - rellicensacliente: the program (install component "programa"), DLL/lib/libpq.so.5 a link to
#     the system's libpq. The report viewer and the report definitions are the site's, put into
#     the same folder by the site: the package brings none, and an upgrade or its removal leaves
#     them where they are;
#   - rellicensacliente-demonstracao: the stand-in viewer and report definition of the demo and
#     the tests (component "visor"), for exactly that version of the program.
set(CPACK_PACKAGE_VENDOR ${PRODUTO_EDITOR})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}) # all four parts
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/pacotes)
set(CPACK_STRIP_FILES ON)

if(WIN32)
    # The zip is made by scripts/windows.sh from the installed folder, once it is signed.
    # The installers, NSIS and MSI, of the program's own files (the install component
    # "programa": the viewer and the report definitions are the site's), made by
    # instaladores/windows/instaladores.py: `cmake --build <tree> --target instaladores`, after
    # the build.
    add_library(acao_msi MODULE ${PROJECT_SOURCE_DIR}/instaladores/windows/acao_msi.cpp)
    target_link_libraries(acao_msi PRIVATE msi rstrtmgr shell32 ole32)
    set_target_properties(acao_msi PROPERTIES PREFIX "")
    target_link_options(acao_msi PRIVATE -s)
    set(pasta_dos_instaladores ${CMAKE_BINARY_DIR}/instaladores/RelLicensaCliente)
    add_custom_target(instaladores
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${pasta_dos_instaladores}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${pasta_dos_instaladores}
                --strip --component programa
        COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/instaladores/windows/instaladores.py ${pasta_dos_instaladores}
                $<TARGET_FILE:acao_msi> ${LANCADOR_TERCEIROS}/componentes.json ${CPACK_PACKAGE_DIRECTORY}
        VERBATIM)
    add_dependencies(instaladores acao_msi RelLicensaCliente jasperviewer licencas)
    # The administrators' guide, in Portuguese, beside the licences; named after the program, as
    # the folder is the site's too.
    install(FILES ${PROJECT_SOURCE_DIR}/docs/guia-do-administrador.md DESTINATION .
            RENAME RelLicensaCliente-guia-do-administrador.txt COMPONENT programa)
else()
    set(CPACK_PACKAGE_NAME rellicensacliente)
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_PACKAGE_CONTACT "${PRODUTO_EDITOR} <suporte@rellicensacliente.invalid>")
    set(CPACK_PACKAGING_INSTALL_PREFIX /opt/RelLicensaCliente)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION misc)
    # Both packages are made from this one source, whose changelog each carries.
    set(CPACK_DEBIAN_PACKAGE_SOURCE rellicensacliente)
    # Each package's description starts with its own summary line: no summary common to both is
    # set, and CPack puts its default one before neither.
    # A Java runtime for the report viewer (the stand-in is built for Java 17).
    set(java "openjdk-17-jre | java17-runtime")

    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_NAME rellicensacliente)
    string(JOIN "\n" CPACK_COMPONENT_PROGRAMA_DESCRIPTION
        "${PRODUTO_NOME}: filtros e impressão do relatório"
        "The client licence report of the company's business application: a window of"
        "filters (two date ranges, a sort order, an output format) that checks the"
        "connection to the company's PostgreSQL database and opens the report in the"
        "Java report viewer. The business application starts it with the database access"
        "and the logged-in user on its command line."
        "The report viewer (jasperviewer.jar) and the report definitions (relatorios/)"
        "are the site's, in the same folder, /opt/RelLicensaCliente: the package brings"
        "none and leaves them in place when it is upgraded or removed.")
    # Qt's widgets, the client library the program loads and the fonts the window is laid out
    # for, beside the library dependencies computed from the program.
    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libpq5, fonts-liberation")
    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_SHLIBDEPS ON)
    # The site's viewer runs on Java, which apt installs with the program by default; only
    # recommended, as the program itself runs without it (printing then warns that "java" was
    # not found), and a site may run its viewer on a Java that no Debian package provides.
    set(CPACK_DEBIAN_PROGRAMA_PACKAGE_RECOMMENDS ${java})

    set(CPACK_DEBIAN_VISOR_PACKAGE_NAME rellicensacliente-demonstracao)
    string(JOIN "\n" CPACK_COMPONENT_VISOR_DESCRIPTION
        "${PRODUTO_NOME}: visualizador e relatório de demonstração"
        "A stand-in for the site's report viewer (jasperviewer.jar) and report"
        "definition, in the program's folder, for demonstrations and tests: the viewer"
        "shows the report parameters it receives instead of a report. Not for a site's"
        "machine: it replaces the site's own viewer and report definition of the same"
        "names.")
    set(CPACK_DEBIAN_VISOR_PACKAGE_ARCHITECTURE all)
    # The stand-in needs Java, and this very version of the program.
    set(CPACK_DEBIAN_VISOR_PACKAGE_DEPENDS ${java})
    set(CPACK_COMPONENT_VISOR_DEPENDS programa)
    set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

    # Each package's copyright file and changelog (instaladores/debian), and the bill of materials
    # of the program's folder in it; once made, each package's bill of materials beside it.
    set(CPACK_LANCADOR_DEBIAN ${PROJECT_SOURCE_DIR}/instaladores/debian)
    set(CPACK_LANCADOR_NOME ${PRODUTO_NOME})
    set(CPACK_LANCADOR_TERCEIROS ${PROJECT_SOURCE_DIR}/instaladores/terceiros.py
                                 ${LANCADOR_TERCEIROS}/componentes.json)
    set(CPACK_PRE_BUILD_SCRIPTS ${CPACK_LANCADOR_DEBIAN}/documentos.cmake)
    set(CPACK_POST_BUILD_SCRIPTS ${CPACK_LANCADOR_DEBIAN}/sbom.cmake)
    include(CPack)
endif()
