#!/usr/bin/python3
"""The Windows packages of the program's folder, as `cmake --install` lays it out.

    instaladores.py <program folder> <acao_msi.dll> <componentes.json> <output folder> [<version>]

makes, in the output folder:
- RelLicensaCliente-<version>-windows-x64.msi (wixl), the program's only installation: per
  machine, into C:\\Program Files\\RelLicensaCliente or over the installation already there,
  wherever it is, into a folder only administrators may change; one entry in Add/Remove Programs,
  removed by msiexec; a newer build replaces an older one, all four numbers of the version
  compared, and the same version replaces itself; no shortcut, no PATH entry (the parent
  application starts the program with its arguments);
- RelLicensaCliente-<version>-windows-x64.exe (NSIS, from instalador.nsi beside this file), its
  front end for people who double-click: it carries the MSI and runs it (see instalador.nsi).
Each package has its bill of materials beside it (<package>.cdx.json), and the program's folder one
of its own, made from componentes.json (instaladores/terceiros.py) once its files are signed.
The product's name, publisher and version come from produto.json at the tree's root (the version
may be given, for tests). acao_msi.dll holds the checks both run: the folder, the program open.
The MSI compares the installed versions there too; the EXE asks Windows Installer for the
installed version itself, to say so before msiexec starts.

With the site's certificate in the environment (scripts/assinar.py), the program's exe and DLLs
in the folder, the custom action and both packages are signed; a failure to sign fails the build.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import quoteattr

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.join(AQUI, "..", "..")
ASSINAR = os.path.join(RAIZ, "scripts", "assinar.py")
TERCEIROS = os.path.join(RAIZ, "instaladores", "terceiros.py")
ICONE = os.path.join(RAIZ, "app", "imagens", "RelLicensaCliente.ico")
with open(os.path.join(RAIZ, "produto.json"), encoding="utf-8") as produto:
    PRODUTO = json.load(produto)
NOME = PRODUTO["nome"]
EDITOR = PRODUTO["editor"]
PASTA = "RelLicensaCliente"  # the folder under Program Files, named as the program
PROGRAMA = "RelLicensaCliente.exe"
PASTA_DA_BIBLIOTECA = os.path.join("DLL", "lib")
# Every version of the MSI shares this code, which is how a newer one finds an older one to
# replace; the components' codes are derived from their paths under it, the same in every version.
CODIGO_DE_ATUALIZACAO = uuid.UUID("6f3c1c52-5a0e-4d8e-9b1f-2f5e8b7a4c31")
# Where the installation keeps its folder, for the next version to install over it.
REGISTRO_MSI = "Software\\" + PASTA
# The program's folder and all it holds: owned by Administrators, changed only by them and SYSTEM;
# users (BU, of which every signed-in account is a member) may read and run. "P" keeps the
# parent's permissions out; OICI passes these on to what the folder holds.
PERMISSOES = "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FRFX;;;BU)"


def conteudo(pasta):
    """The folders (parents first) and the files of the folder, as relative paths."""
    pastas, arquivos = [], []
    for raiz, subpastas, nomes in os.walk(pasta):
        subpastas.sort()
        relativa = os.path.relpath(raiz, pasta)
        if relativa != ".":
            pastas.append(relativa)
        arquivos += [os.path.normpath(os.path.join(relativa, nome)) for nome in sorted(nomes)]
    return pastas, arquivos


def guid(caminho):
    return "{%s}" % str(uuid.uuid5(CODIGO_DE_ATUALIZACAO, caminho.lower())).upper()


def componente(arquivo, indice):
    """The component id of a file: the program's and the client library's have ids that the
    packages' checks (acao_msi.dll) know, since a site may hold its own files of those names."""
    if arquivo == PROGRAMA:
        return "C_PROGRAMA"
    if os.path.dirname(arquivo) == PASTA_DA_BIBLIOTECA:
        return "C_BIBLIOTECA_%d" % indice
    return "C_A%d" % indice


def diretorios_msi(pastas, arquivos):
    """The Directory tree under INSTALLDIR, each folder with a CreateFolder component (so that
    removal takes the folder too) and each file in a component of its own."""
    ids = {"": "INSTALLDIR"}
    for indice, pasta in enumerate(pastas):
        ids[pasta] = "PASTA_%d" % indice

    def dentro(pasta, recuo):
        espaco = " " * recuo
        linhas = [espaco + '<Component Id="C_%s" Guid="%s" Win64="yes"><CreateFolder/></Component>'
                  % (ids[pasta], guid("pasta:" + pasta))]
        for indice, arquivo in enumerate(arquivos):
            if os.path.dirname(arquivo) == pasta:
                linhas.append(
                    espaco + '<Component Id="%s" Guid="%s" Win64="yes"><File Id="A%d" Source=%s KeyPath="yes"/></Component>'
                    % (componente(arquivo, indice), guid("arquivo:" + arquivo), indice,
                       quoteattr("programa/" + arquivo)))
        for filha in pastas:
            if os.path.dirname(filha) == pasta:
                linhas.append(espaco + '<Directory Id="%s" Name=%s>' %
                              (ids[filha], quoteattr(os.path.basename(filha))))
                linhas += dentro(filha, recuo + 2)
                linhas.append(espaco + "</Directory>")
        return linhas

    componentes = ["C_" + i for i in ids.values()] + [componente(a, i) for i, a in enumerate(arquivos)]
    return dentro("", 10), componentes


def busca(propriedade):
    """A property set from the folder an installation of the program registered, if any."""
    return f"""    <Property Id="{propriedade}">
      <RegistrySearch Id="Busca_{propriedade}" Root="HKLM" Key="{REGISTRO_MSI}" Name="Pasta"
                      Type="raw" Win64="yes"/>
    </Property>"""


# The removal of this installation, but for that of the version an upgrade replaces (whose
# successor keeps the original set aside).
RESTAURAR = 'REMOVE~="ALL" AND NOT UPGRADINGPRODUCTCODE'
# The actions on the site's original program (acao_msi.dll's entries of the same names), as the
# system: each deferred one, and its data, the folder, set by an immediate one.
ACOES_DO_ORIGINAL = {"GuardarOriginal": "deferred", "DesfazerGuardarOriginal": "rollback",
                     "ConfirmarGuardarOriginal": "commit", "RestaurarOriginal": "deferred",
                     "DesfazerRestaurarOriginal": "rollback"}


def acoes_do_original():
    linhas = []
    for acao, quando in ACOES_DO_ORIGINAL.items():
        retorno = "check" if quando == "deferred" else "ignore"
        linhas += [f'    <CustomAction Id="Dados{acao}" Property="{acao}" Value="[INSTALLDIR]"/>',
                   f'    <CustomAction Id="{acao}" BinaryKey="AcaoMsi" DllEntry="{acao}"',
                   f'                  Execute="deferred" Impersonate="no" Return="{retorno}"/>']
    return linhas


def wxs(pastas, arquivos, versao):
    arvore, componentes = diretorios_msi(pastas, arquivos)
    referencias = "\n".join('      <ComponentRef Id="%s"/>' % c for c in componentes + ["C_REGISTRO"])
    codigo = "{%s}" % str(CODIGO_DE_ATUALIZACAO).upper()
    return f"""<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
  <Product Id="*" Name={quoteattr(NOME)} Language="1046" Codepage="1252" Version="{versao}"
           Manufacturer={quoteattr(EDITOR)} UpgradeCode="{codigo}">
    <Package InstallerVersion="500" Compressed="yes" InstallScope="perMachine"
             Languages="1046" SummaryCodepage="1252" Description={quoteattr(NOME)}
             Manufacturer={quoteattr(EDITOR)}/>
    <Media Id="1" Cabinet="programa.cab" EmbedCab="yes"/>
    <!-- Every installed version of the program is found, and replaced whole before this one
         comes in, unless one is newer: Windows Installer compares only three of the four numbers,
         so ConferirVersoes compares them all, and the launch condition refuses this package. -->
    <Upgrade Id="{codigo}">
      <UpgradeVersion Property="VERSOES_INSTALADAS" Minimum="0.0.0" IncludeMinimum="yes"/>
    </Upgrade>
    <Condition Message="Uma versão mais nova do {NOME} ([VERSAO_MAIS_NOVA]) já está instalada. Para instalar a versão {versao}, remova aquela primeiro.">NOT VERSAO_MAIS_NOVA</Condition>
    <!-- The program is installed for every user of the machine, by an administrator: a per-user
         installation (ALLUSERS=2 MSIINSTALLPERUSER=1, which Windows Installer turns into an empty
         ALLUSERS) would fail later on the folder, its owner or the registry, with no clear
         reason. -->
    <Condition Message="O {NOME} é instalado para todos os usuários do computador, por um administrador: execute a instalação como administrador, sem ALLUSERS=2 nem MSIINSTALLPERUSER=1.">Installed OR ALLUSERS = 1</Condition>
    <Icon Id="RelLicensaCliente.ico" SourceFile="RelLicensaCliente.ico"/>
    <Property Id="ARPPRODUCTICON" Value="RelLicensaCliente.ico"/>
    <Property Id="ARPNOMODIFY" Value="1"/>
    <Property Id="ARPNOREPAIR" Value="1"/>
    <!-- A site's original program may carry a higher version than ours: it is set aside before
         the files go in, and ours must then be written whatever the versions say. Only this
         package's own files are concerned. -->
    <Property Id="REINSTALLMODE" Value="amus"/>
    <!-- An installation already on the machine is replaced where it is, unless the command line
         names the folder (INSTALLDIR=...): that value, set before the search, is kept aside and
         put back right after it (AppSearch is 50 in both sequences). Every action has its number:
         wixl places those given as Before/After wrongly. The installed folder is also kept for
         the checks, which accept it and look for the program open in it: that property is
         emptied before the search, so that only the registry, which only administrators may
         change, can set it. -->
{busca("INSTALLDIR")}
{busca("PASTA_INSTALADA")}
    <CustomAction Id="EsquecerPastaInstalada" Property="PASTA_INSTALADA" Value=""/>
    <CustomAction Id="GuardarPastaPedida" Property="PASTA_PEDIDA" Value="[INSTALLDIR]"/>
    <CustomAction Id="UsarPastaPedida" Property="INSTALLDIR" Value="[PASTA_PEDIDA]"/>
    <CustomAction Id="PastaParaRemocao" Property="ARPINSTALLLOCATION" Value="[INSTALLDIR]"/>
    <Binary Id="AcaoMsi" SourceFile="acao_msi.dll"/>
    <CustomAction Id="ConferirVersoes" BinaryKey="AcaoMsi" DllEntry="ConferirVersoes"
                  Execute="immediate" Return="check"/>
    <CustomAction Id="ConferirPasta" BinaryKey="AcaoMsi" DllEntry="ConferirPasta"
                  Execute="immediate" Return="check"/>
    <CustomAction Id="EsperarFimDoPrograma" BinaryKey="AcaoMsi" DllEntry="EsperarFimDoPrograma"
                  Execute="immediate" Return="check"/>
    <!-- What of the site's the folder holds: its client library (judged before costing, which
         then leaves ours out through the components' condition, NOT BIBLIOTECA_DO_SITE), and an
         original program. The folder is set before costing for that. -->
    <CustomAction Id="PastaPadrao" Property="INSTALLDIR"
                  Value="[ProgramFiles64Folder]{PASTA}\"/>
    <CustomAction Id="ConferirBibliotecaDoSitio" BinaryKey="AcaoMsi"
                  DllEntry="ConferirBibliotecaDoSitio" Execute="immediate" Return="check"/>
    <CustomAction Id="ConferirProgramaOriginal" BinaryKey="AcaoMsi"
                  DllEntry="ConferirProgramaOriginal" Execute="immediate" Return="check"/>
    <!-- The site's original program: set aside before this one's files go in (with its rollback
         before it and its commit), and put back when this installation is removed, but for the
         removal of the version an upgrade replaces (with its rollback before it). Each is given
         the folder. -->
{chr(10).join(acoes_do_original())}
    <!-- The folder is made as the system, with its permissions, before anything goes in; on an
         upgrade or a repair, the installation's own folder is taken as it is. -->
    <CustomAction Id="DadosCriarPasta" Property="CriarPasta"
                  Value="[INSTALLDIR]|[PASTA_INSTALADA]|{PERMISSOES}|[ACEITAR_PASTA_INSEGURA]"/>
    <CustomAction Id="DadosDesfazerPasta" Property="DesfazerPasta" Value="[INSTALLDIR]"/>
    <CustomAction Id="DesfazerPasta" BinaryKey="AcaoMsi" DllEntry="DesfazerPasta"
                  Execute="rollback" Impersonate="no" Return="ignore"/>
    <CustomAction Id="CriarPasta" BinaryKey="AcaoMsi" DllEntry="CriarPasta"
                  Execute="deferred" Impersonate="no" Return="check"/>
    <InstallUISequence>
      <Custom Action="ConferirVersoes" Sequence="26">NOT Installed</Custom>
      <Custom Action="EsquecerPastaInstalada" Sequence="48"/>
      <Custom Action="GuardarPastaPedida" Sequence="49">INSTALLDIR</Custom>
      <Custom Action="UsarPastaPedida" Sequence="51">PASTA_PEDIDA</Custom>
    </InstallUISequence>
    <InstallExecuteSequence>
      <Custom Action="ConferirVersoes" Sequence="26">NOT Installed</Custom>
      <Custom Action="EsquecerPastaInstalada" Sequence="48"/>
      <Custom Action="GuardarPastaPedida" Sequence="49">INSTALLDIR</Custom>
      <Custom Action="UsarPastaPedida" Sequence="51">PASTA_PEDIDA</Custom>
      <Custom Action="PastaPadrao" Sequence="52">NOT INSTALLDIR</Custom>
      <Custom Action="ConferirPasta" Sequence="940">NOT REMOVE</Custom>
      <Custom Action="ConferirBibliotecaDoSitio" Sequence="950"/>
      <Custom Action="PastaParaRemocao" Sequence="1001"/>
      <Custom Action="DadosCriarPasta" Sequence="1003">NOT REMOVE</Custom>
      <Custom Action="DadosDesfazerPasta" Sequence="1004">NOT REMOVE</Custom>
      <Custom Action="ConferirProgramaOriginal" Sequence="1005">NOT Installed</Custom>
      <Custom Action="DadosGuardarOriginal" Sequence="1006">NOT Installed</Custom>
      <Custom Action="DadosDesfazerGuardarOriginal" Sequence="1007">NOT Installed</Custom>
      <Custom Action="DadosConfirmarGuardarOriginal" Sequence="1008">NOT Installed</Custom>
      <Custom Action="DadosRestaurarOriginal" Sequence="1009">{RESTAURAR}</Custom>
      <Custom Action="DadosDesfazerRestaurarOriginal" Sequence="1010">{RESTAURAR}</Custom>
      <Custom Action="EsperarFimDoPrograma" Sequence="1399"/>
      <!-- The version replaced goes whole before this one comes in, within this installation's
           transaction: if this one fails, that one is put back. -->
      <RemoveExistingProducts Sequence="1501"/>
      <Custom Action="DesfazerRestaurarOriginal" Sequence="3501">{RESTAURAR}</Custom>
      <Custom Action="RestaurarOriginal" Sequence="3502">{RESTAURAR}</Custom>
      <Custom Action="DesfazerPasta" Sequence="3650">NOT REMOVE</Custom>
      <Custom Action="CriarPasta" Sequence="3651">NOT REMOVE</Custom>
      <Custom Action="DesfazerGuardarOriginal" Sequence="3652">NOT Installed</Custom>
      <Custom Action="ConfirmarGuardarOriginal" Sequence="3653">NOT Installed</Custom>
      <Custom Action="GuardarOriginal" Sequence="3654">NOT Installed</Custom>
    </InstallExecuteSequence>
    <Directory Id="TARGETDIR" Name="SourceDir">
      <Directory Id="ProgramFiles64Folder">
        <Directory Id="INSTALLDIR" Name={quoteattr(PASTA)}>
{chr(10).join(arvore)}
          <Component Id="C_REGISTRO" Guid="{guid("registro")}" Win64="yes">
            <RegistryValue Root="HKLM" Key="{REGISTRO_MSI}" Name="Pasta" Type="string"
                           Value="[INSTALLDIR]" KeyPath="yes"/>
          </Component>
        </Directory>
      </Directory>
    </Directory>
    <Feature Id="Programa" Level="1">
{referencias}
    </Feature>
  </Product>
</Wix>
"""


def consultas_de_permissoes(pastas, arquivos):
    """The SQL that gives the MSI its MsiLockPermissionsEx table (wixl has no element for it):
    PERMISSOES on every file it installs and, in a folder it makes, on every folder, with the ids
    that diretorios_msi gives them. A folder that was there (a site's) keeps the permissions the
    site gave it."""
    nova = "NOT PASTA_EXISTENTE"
    objetos = [("INSTALLDIR", "CreateFolder", nova)]
    objetos += [("PASTA_%d" % i, "CreateFolder", nova) for i in range(len(pastas))]
    objetos += [("A%d" % i, "File", None) for i in range(len(arquivos))]
    consultas = ["CREATE TABLE `MsiLockPermissionsEx` (`MsiLockPermissionsEx` CHAR(72) NOT NULL, "
                 "`LockObject` CHAR(72) NOT NULL, `Table` CHAR(32) NOT NULL, "
                 "`SDDLText` LONGCHAR NOT NULL, `Condition` CHAR(255) "
                 "PRIMARY KEY `MsiLockPermissionsEx`)"]
    consultas += ["INSERT INTO `MsiLockPermissionsEx` (`MsiLockPermissionsEx`, `LockObject`, "
                  "`Table`, `SDDLText`%s) VALUES ('P_%s', '%s', '%s', '%s'%s)"
                  % (", `Condition`" if condicao else "", objeto, objeto, tabela, PERMISSOES,
                     ", '%s'" % condicao if condicao else "")
                  for objeto, tabela, condicao in objetos]
    return consultas


def executar(comando, **opcoes):
    resultado = subprocess.run(comando, capture_output=True, text=True, **opcoes)
    if resultado.returncode != 0:
        sys.exit("%s failed:\n%s%s" % (comando[0], resultado.stdout, resultado.stderr))


def assinar(*caminhos):
    executar([sys.executable, ASSINAR, *caminhos])


def sbom(componentes, versao, pasta, saida, *pacote):
    executar([sys.executable, TERCEIROS, "sbom", componentes, pasta, saida, "--versao", versao,
              *pacote])


def fazer_pacotes(pasta, acao_msi, componentes, base, versao):
    """base.msi and base.exe, from the program's folder, signed when a certificate is set, with
    their bills of materials."""
    assinar(*[os.path.join(pasta, a) for a in conteudo(pasta)[1]
              if a.lower().endswith((".exe", ".dll"))])
    sbom(componentes, versao, pasta, os.path.join(pasta, "RelLicensaCliente.cdx.json"))
    pastas, arquivos = conteudo(pasta)
    with tempfile.TemporaryDirectory() as trabalho:
        # wixl takes the sources relative to the folder it runs in.
        os.symlink(pasta, os.path.join(trabalho, "programa"))
        os.symlink(os.path.abspath(ICONE), os.path.join(trabalho, "RelLicensaCliente.ico"))
        acao = os.path.join(trabalho, "acao_msi.dll")
        shutil.copyfile(acao_msi, acao)
        assinar(acao)
        with open(os.path.join(trabalho, "programa.wxs"), "w", encoding="utf-8") as arquivo:
            arquivo.write(wxs(pastas, arquivos, versao))
        executar(["wixl", "-a", "x64", "-o", base + ".msi", "programa.wxs"], cwd=trabalho)
        # wixl writes rollback and commit actions as deferred ones: their types are set here (a
        # DLL's entry, 1, whose failure is ignored, 64, run on rollback, 256, or on commit, 512,
        # in the script, 1024, as the system, 2048).
        quando_roda = {"rollback": 256, "commit": 512}
        tipos = ["UPDATE `CustomAction` SET `Type` = %d WHERE `Action` = '%s'"
                 % (1 | 64 | quando_roda[quando] | 1024 | 2048, acao)
                 for acao, quando in [("DesfazerPasta", "rollback"), *ACOES_DO_ORIGINAL.items()]
                 if quando in quando_roda]
        # A folder named on the command line of an msiexec that is not elevated yet (a
        # double-click, the front end run by a user) reaches the elevated installation only as a
        # secure property; wixl marks only the Upgrade table's property as one.
        seguras = ("UPDATE `Property` SET `Value` = "
                   "'VERSOES_INSTALADAS;INSTALLDIR;ACEITAR_PASTA_INSEGURA' "
                   "WHERE `Property` = 'SecureCustomProperties'")
        # The client library's components are left out where the site has its own (wixl has no
        # element for a component's condition).
        biblioteca = ["UPDATE `Component` SET `Condition` = 'NOT BIBLIOTECA_DO_SITE' "
                      "WHERE `Component` = '%s'" % componente(a, i)
                      for i, a in enumerate(arquivos)
                      if os.path.dirname(a) == PASTA_DA_BIBLIOTECA]
        consultas = (tipos + [seguras] + biblioteca
                     + consultas_de_permissoes(pastas, arquivos))
        executar(["msibuild", base + ".msi"] + [a for c in consultas for a in ("-q", c)])
        assinar(base + ".msi")
        sbom(componentes, versao, pasta, base + ".msi.cdx.json", "--pacote", base + ".msi")

        # The front end carries the signed MSI and custom action, and is signed by makensis itself
        # once made: that command's status counts (= 0), so a failure to sign fails the build.
        executar(["makensis", "-V2", "-INPUTCHARSET", "UTF8", "-DVERSAO=" + versao,
                  "-DMSI=" + base + ".msi", "-DACAO=" + acao, "-DICONE=" + os.path.abspath(ICONE),
                  "-DSAIDA=" + base + ".exe", "-DNOME=" + NOME, "-DEDITOR=" + EDITOR,
                  "-DPASTA_DO_PRODUTO=" + PASTA, "-DREGISTRO_MSI=" + REGISTRO_MSI,
                  "-DCODIGO_MSI={%s}" % str(CODIGO_DE_ATUALIZACAO).upper(),
                  '-DASSINAR="%s" "%s"' % (sys.executable, os.path.abspath(ASSINAR)),
                  os.path.join(AQUI, "instalador.nsi")])
        sbom(componentes, versao, pasta, base + ".exe.cdx.json", "--pacote", base + ".exe")


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    pasta, acao_msi, componentes, saida = (os.path.abspath(caminho) for caminho in sys.argv[1:5])
    versao = sys.argv[5] if len(sys.argv) == 6 else PRODUTO["versao"]
    base = os.path.join(saida, "%s-%s-windows-x64" % (PASTA, versao))
    os.makedirs(saida, exist_ok=True)
    try:
        fazer_pacotes(pasta, acao_msi, componentes, base, versao)
    except SystemExit:
        # No package is left that a failure left unsigned or half made.
        for pacote in (base + ".msi", base + ".exe", base + ".msi.cdx.json", base + ".exe.cdx.json"):
            if os.path.exists(pacote):
                os.remove(pacote)
        raise


if __name__ == "__main__":
    main()
