#!/usr/bin/python3
"""What Orca said, from its debug file, judged by what a listener learns rather than its wording.

    fala_do_orca.py <debug file> falado          what Orca said, an utterance a line
    fala_do_orca.py <debug file> ouviu           whether it announced what standard input lists
    fala_do_orca.py <debug file> digitou <text>  whether the text, typed, was heard key by key

What Orca says while it handles a key press is that key's echo; what it says after it, up to the
next key press, is the key's announcement. Standard input lists, in the order they must be heard,
the announcements expected, one a line, as role|name|value|state: the role a key of PAPEIS
(empty: none is required), the others texts (empty: not checked). A line starting with "+" is
heard in the same announcement as the line before; any other, in a later one. The first
announcement that names the control (or, without a name, says its value or state) must say the
name, one of the phrasings of its role, its value and its state, each once; a phrasing after
"não" ("not") is another one. Prints what was not heard, and exits with 1, when something was not.
"""
import re
import sys

# How Orca says each role, as its releases word it.
PAPEIS = {
    "alerta": r"alerta",
    "botão": r"botão( de apertar)?",
    "botão de opção": r"botão de opção",
    "caixa de combinação": r"caixa de combinação",
    "caixa de combinação editável": r"caixa de combinação editável",
    "caixa de seleção": r"caixa de seleção",
    "seletor numérico": r"(botão do )?seletor numérico",
}
FALA = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established")
INICIO_DA_TECLA = "vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT"
FIM_DA_TECLA = "^^^^^ PROCESS ATSPI_KEY_PRESSED_EVENT"


class Tecla:
    """A key press: what Orca echoed while it handled it, and what it said after it."""

    def __init__(self):
        self.eco, self.anuncio = [], []


def teclas(arquivo):
    """The key presses in order; the first stands for what was said before any."""
    lidas, na_tecla = [Tecla()], False
    with open(arquivo, encoding="utf-8", errors="replace") as depuracao:
        for linha in depuracao:
            if INICIO_DA_TECLA in linha:
                lidas.append(Tecla())
                na_tecla = True
            elif FIM_DA_TECLA in linha:
                na_tecla = False
            elif fala := FALA.search(linha):
                (lidas[-1].eco if na_tecla else lidas[-1].anuncio).append(fala.group(1).strip())
    return lidas


def vezes(padrao, texto):
    """How often the pattern is said as words of their own, not after "não"."""
    return len(re.findall(r"(?<!\w)(?<!não )(?:%s)(?!\w)" % padrao, texto))


def falhas_do_anuncio(anuncio, papel, nome, valor, estado):
    partes = [("name", re.escape(nome)), ("value", re.escape(valor)),
              ("state", re.escape(estado)), ("role", PAPEIS[papel] if papel else "")]
    return ["%s said %d times" % (parte, n) for parte, padrao in partes
            if padrao and (n := vezes(padrao, anuncio)) != 1]


def ouviu(anuncios, esperados):
    indice = -1
    for esperado in esperados:
        mesmo = esperado.startswith("+")
        papel, nome, valor, estado = esperado.lstrip("+").split("|")
        chave = re.escape(nome or valor or estado)
        inicio = max(indice, 0) if mesmo else indice + 1
        achados = [i for i in range(inicio, len(anuncios)) if vezes(chave, anuncios[i])]
        if not achados or (mesmo and achados[0] != indice):
            antes = anuncios[indice] if indice >= 0 else ""
            return "never heard, in order: [%s] (after [%s])" % (esperado, antes)
        indice = achados[0]
        falhas = falhas_do_anuncio(anuncios[indice], papel, nome, valor, estado)
        if falhas:
            return "[%s] heard as [%s]: %s" % (esperado, anuncios[indice], ", ".join(falhas))
    return None


def ouvida_sozinha(tecla, caractere):
    """Echoed (a letter or digit as itself), and nothing said after it."""
    eco = " ".join(tecla.eco)
    return eco and (eco == caractere or not caractere.isalnum()) and not tecla.anuncio


def digitou(lidas, texto):
    for inicio in range(len(lidas) - len(texto) + 1):
        if all(map(ouvida_sozinha, lidas[inicio:inicio + len(texto)], texto)):
            return None
    return "[%s] was not heard key by key, with nothing else" % texto


def main():
    arquivo, comando = sys.argv[1], sys.argv[2]
    lidas = teclas(arquivo)
    if comando == "falado":
        print("\n".join(fala for tecla in lidas for fala in tecla.eco + tecla.anuncio))
        return
    if comando == "ouviu":
        falha = ouviu([" | ".join(t.anuncio) for t in lidas], sys.stdin.read().splitlines())
    elif comando == "digitou":
        falha = digitou(lidas, sys.argv[3])
    else:
        falha = __doc__
    sys.exit(falha)


main()
