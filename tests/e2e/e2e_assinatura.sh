#!/usr/bin/env bash
# Signing with the site's certificate, under Wine: with a self-signed code-signing certificate
# made here (a PKCS#12 file and its password in the environment, as the administrators' guide
# tells a site), the packages are made from the program's folder; the program's exe and DLLs as
# the MSI carries them, the MSI's custom action and both packages each pass `osslsigncode verify` against the certificate, and the signed
# program, installed, runs. The password never appears on a command line while the packages are
# made. A build that cannot sign fails and leaves no package: without a timestamp server (unless
# the site says it signs without one), with a wrong password, and when only the EXE's own
# signature fails (a stand-in osslsigncode that refuses it).
source "$(dirname "$0")/comum.sh"
source "$(dirname "$0")/instaladores_windows.sh"
iniciar_tela

# The certificate, valid for code signing, and its PKCS#12 file.
export LANCADOR_CERTIFICADO_SENHA="senha do teste $$"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=RelLicensaCliente teste" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$TRABALHO/chave.pem" \
    -out "$TRABALHO/certificado.pem" 2>/dev/null || falhar "openssl could not make a certificate"
openssl pkcs12 -export -inkey "$TRABALHO/chave.pem" -in "$TRABALHO/certificado.pem" \
    -out "$TRABALHO/certificado.pfx" -passout env:LANCADOR_CERTIFICADO_SENHA ||
    falhar "openssl could not make the PKCS#12 file"
export LANCADOR_CERTIFICADO="$TRABALHO/certificado.pfx"

# A signature needs a timestamp unless the site says otherwise (this test has no timestamp server).
programa="$TRABALHO/programa"
cmake --install "$ARVORE" --prefix "$programa" --strip >/dev/null
nao_faz() { # <what> [VAR=value...]
    local que=$1
    shift
    rm -rf "$TRABALHO/recusados"
    ! env "$@" /usr/bin/python3 "$RAIZ/instaladores/windows/instaladores.py" "$programa" "$ACAO_MSI" \
        "$ARVORE/terceiros/componentes.json" "$TRABALHO/recusados" "$VERSAO" \
        >"$TRABALHO/recusa.log" 2>&1 || falhar "the packages were made $que"
    [ -z "$(ls "$TRABALHO/recusados" 2>/dev/null)" ] || falhar "packages were left $que: $(ls "$TRABALHO/recusados")"
}
nao_faz "without a timestamp server"
grep -q LANCADOR_SEM_CARIMBO "$TRABALHO/recusa.log" || falhar "no word of the timestamp: $(cat "$TRABALHO/recusa.log")"
export LANCADOR_SEM_CARIMBO=1
nao_faz "with a wrong password" LANCADOR_CERTIFICADO_SENHA=errada
mkdir "$TRABALHO/substituto"
cat >"$TRABALHO/substituto/osslsigncode" <<'SUBSTITUTO'
#!/bin/sh
case "$*" in *-windows-x64.exe*) exit 1 ;; esac
exec /usr/bin/osslsigncode "$@"
SUBSTITUTO
chmod +x "$TRABALHO/substituto/osslsigncode"
nao_faz "when the EXE could not be signed" PATH="$TRABALHO/substituto:$PATH"

assinado() { # <file>
    osslsigncode verify -CAfile "$TRABALHO/certificado.pem" -in "$1" >"$TRABALHO/verificacao" 2>&1 ||
        falhar "$(basename "$1") is not signed with the certificate: $(tail -n 5 "$TRABALHO/verificacao")"
}

# The packages made with the certificate, from a folder laid out as the build lays it out, while
# a watcher keeps every command line seen on the machine.
cmake --install "$ARVORE" --prefix "$programa" --strip >/dev/null
(while :; do
    cat /proc/[0-9]*/cmdline 2>/dev/null | tr '\0' ' ' || true # processes come and go meanwhile
    sleep 0.05
done) >"$TRABALHO/linhas" 2>/dev/null &
VIGIA=$!
fazer_pacotes "$VERSAO" "$programa" "$TRABALHO/pacotes" || falhar "the packages were not made"
kill "$VIGIA"
! grep -qF "$LANCADOR_CERTIFICADO_SENHA" "$TRABALHO/linhas" ||
    falhar "the certificate's password appeared on a command line"
pacote="$TRABALHO/pacotes/RelLicensaCliente-$VERSAO-windows-x64"

# The program's exe and DLLs as the MSI carries them, and both packages.
msiextract -C "$TRABALHO/no_msi" "$pacote.msi" >/dev/null || falhar "the MSI does not unpack"
no_msi=$(dirname "$(find "$TRABALHO/no_msi" -name RelLicensaCliente.exe)")
for arquivo in "$no_msi/RelLicensaCliente.exe" "$no_msi"/DLL/lib/*.dll "$pacote.exe" "$pacote.msi"; do
    assinado "$arquivo"
done
msiinfo extract "$pacote.msi" Binary.AcaoMsi >"$TRABALHO/acao_msi.dll" ||
    falhar "the MSI holds no custom action"
assinado "$TRABALHO/acao_msi.dll"

# Installed, the program runs (without arguments: its start-up error box shows it started).
instalar_pacote exe "$pacote" || falhar "the signed installer ended with status $?"
assinado "$PASTA_PADRAO/RelLicensaCliente.exe"
PROGRAMA="$PASTA_PADRAO/RelLicensaCliente.exe"
iniciar_programa
teclar "$(esperar_janela Rellicensacliente)" Return
fechar_programa "$(esperar_janela "Relação de Licensa Clientes")"
remover_instalacao "$PASTA_PADRAO"
