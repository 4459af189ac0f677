# The licences and notices of the program and of the third-party parts it ships with, as the
# folder licencas/ of the program's folder (install component "programa"), and componentes.json,
# what the bills of materials are made from (instaladores/terceiros.py).
#
# On Windows the program carries Qt (linked statically), OpenSSL and libpq (DLLs beside it) and
# MinGW-w64's runtime: LANCADOR_FONTES_DEBIAN names the folders holding the Debian source packages
# they were built from (scripts/windows_bibliotecas.sh keeps one in each library's cache folder),
# whose copyright files and licence texts go into licencas/. On Linux the program uses the
# system's libraries, which Debian's packages bring with their own copyright files: licencas/
# holds the program's own licence.
set(LANCADOR_FONTES_DEBIAN "" CACHE STRING
    "Folders of the Debian source packages the bundled libraries were built from (a list)")
set(LANCADOR_TERCEIROS ${CMAKE_BINARY_DIR}/terceiros)
set(terceiros_py ${PROJECT_SOURCE_DIR}/instaladores/terceiros.py)

set(argumentos)
set(dependencias ${terceiros_py} ${PROJECT_SOURCE_DIR}/instaladores/licenca.txt
                 ${PROJECT_SOURCE_DIR}/produto.json)
foreach(fonte IN LISTS LANCADOR_FONTES_DEBIAN)
    file(GLOB dsc ${fonte}/*.dsc)
    if(NOT dsc)
        message(FATAL_ERROR "no Debian source package (.dsc) in ${fonte} (LANCADOR_FONTES_DEBIAN)")
    endif()
    list(APPEND argumentos --fonte ${fonte})
    list(APPEND dependencias ${dsc})
endforeach()
if(MINGW)
    if(NOT LANCADOR_FONTES_DEBIAN)
        message(FATAL_ERROR "LANCADOR_FONTES_DEBIAN must name the source packages of the "
                            "libraries the Windows program bundles (scripts/windows.sh sets it)")
    endif()
    list(APPEND argumentos --qt ${QT6_INSTALL_PREFIX} --pe ${CMAKE_CXX_COMPILER})
endif()
add_custom_command(OUTPUT ${LANCADOR_TERCEIROS}/componentes.json
    COMMAND /usr/bin/python3 ${terceiros_py} licencas ${LANCADOR_TERCEIROS} ${argumentos}
    DEPENDS ${dependencias}
    COMMENT "Licences of the program and its third-party parts"
    VERBATIM)
add_custom_target(licencas ALL DEPENDS ${LANCADOR_TERCEIROS}/componentes.json)
install(DIRECTORY ${LANCADOR_TERCEIROS}/licencas DESTINATION . COMPONENT programa)
install(FILES ${PROJECT_SOURCE_DIR}/instaladores/licenca.txt
        DESTINATION licencas/RelLicensaCliente-demonstracao RENAME LICENCA.txt COMPONENT visor)
