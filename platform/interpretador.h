#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plataforma {

// The last bytes of a stream: what is appended beyond the capacity pushes out the oldest.
class FinalDoFluxo {
public:
    explicit FinalDoFluxo(std::size_t capacidade) : fCapacidade(capacidade) {}

    void acrescentar(std::string_view bytes) {
        if (bytes.size() >= fCapacidade) {
            fCortado = fCortado || bytes.size() > fCapacidade || !fTexto.empty();
            fTexto.assign(bytes.substr(bytes.size() - fCapacidade));
            return;
        }
        const std::size_t excesso = fTexto.size() + bytes.size() > fCapacidade
                                        ? fTexto.size() + bytes.size() - fCapacidade
                                        : 0;
        if (excesso > 0) {
            fTexto.erase(0, excesso);
            fCortado = true;
        }
        fTexto.append(bytes);
    }
    const std::string& texto() const { return fTexto; }
    // Whether earlier bytes were let go.
    bool cortado() const { return fCortado; }

private:
    std::size_t fCapacidade;
    std::string fTexto;
    bool fCortado = false;
};

// What an event loop waits on: a descriptor that turns readable (POSIX) or a handle that turns
// signalled (Windows).
#ifdef _WIN32
using Aguardavel = void*;
inline constexpr Aguardavel nenhumAguardavel = nullptr;
#else
using Aguardavel = int;
inline constexpr Aguardavel nenhumAguardavel = -1;
#endif

// The hidden interpreter that iniciarInterpretadorOculto started, followed to its end without
// ever blocking: its error output is read as it comes, only its last bytes kept, and its exit code
// is taken when it ends. Releasing the object stops the following, never the interpreter: it runs
// on, and whatever it writes to its error output afterwards fails quietly instead of ending it.
// Followed from one thread.
class InterpretadorIniciado {
public:
    // The most of the error output that is kept: its last bytes.
    static constexpr std::size_t bytesGuardados = 4096;

    virtual ~InterpretadorIniciado() = default;
    InterpretadorIniciado(const InterpretadorIniciado&) = delete;
    InterpretadorIniciado& operator=(const InterpretadorIniciado&) = delete;

    // Ready when the interpreter may have ended. Where the system has no descriptor of a process's
    // end (POSIX without pidfd_open), it is one descriptor shared by every interpreter started
    // so, ready when any child of the program ends: atenderFim is then called on each interpreter
    // that shares it. nenhumAguardavel when not even that could be made (at the limit of open
    // descriptors): its end is then only found by looking (verificarDeTempoEmTempo).
    virtual Aguardavel fim() const = 0;
    // Whether fim() may fail to tell of the end, so that atenderFim is also to be called every
    // intervaloDeVerificacao until it is concluded: where nothing tells of the end, and where what
    // does depends on a signal handler that another part of the program may replace without
    // passing the signal on (POSIX without pidfd_open).
    virtual bool verificarDeTempoEmTempo() const = 0;
    static constexpr std::chrono::milliseconds intervaloDeVerificacao{500};
    // Ready when its error output has something to read; meaningless once lendoErros is false.
    virtual Aguardavel erros() const = 0;
    virtual bool lendoErros() const = 0;

    // Each of the two is called when what it waits on turns ready, and returns concluido().
    // When erros() turns ready: keeps what the error output holds, without waiting.
    bool atenderErros() {
        if (lendoErros())
            lerErros();
        return concluido();
    }
    // When fim() turns ready: takes the exit code if the interpreter has ended.
    bool atenderFim() {
        if (!fTerminou)
            verificarFim();
        return concluido();
    }
    // Whether the interpreter has ended: fim() has nothing more to tell.
    bool terminou() const { return fTerminou; }
    // Whether it has ended and its error output is read to the end: codigoDeSaida and
    // finalDosErros are final.
    bool concluido() const { return fTerminou && !lendoErros(); }
    // The interpreter's exit code (POSIX: 128 plus the signal's number when a signal ended it, as
    // the shell reports it); empty when its end was seen but its code could not be known (POSIX:
    // another part of the process collected it first).
    std::optional<int> codigoDeSaida() const { return fCodigo; }
    // The last bytes written to the error output, as written.
    const FinalDoFluxo& finalDosErros() const { return fFinal; }

protected:
    InterpretadorIniciado() = default;

    // At most this many blocks per call of lerErros while the interpreter runs, so that a flood
    // of output leaves the event loop room to run.
    static constexpr int leiturasPorVez = 16;
    // Keeps in fFinal what the error output holds now, without waiting.
    virtual void lerErros() = 0;
    // When the interpreter has ended: its exit code into fCodigo and fTerminou set. All that its
    // error output holds by then is read and the reading stopped, at once (POSIX) or when
    // erros() next turns ready (Windows, which cancels the pending read to that end).
    virtual void verificarFim() = 0;

    FinalDoFluxo fFinal{bytesGuardados};
    bool fTerminou = false;
    std::optional<int> fCodigo;
};

// The interpreter's exit code when it finds no command of the name it is given.
#ifdef _WIN32
inline constexpr int codigoDeComandoNaoEncontrado = 9009;
#else
inline constexpr int codigoDeComandoNaoEncontrado = 127;
#endif

// Starts the command interpreter in a hidden window with `parametros` as its parameters, its
// error output into a pipe of this program's, and returns without waiting for it.
//
// Windows: the system's "cmd.exe", in a hidden console of its own, with `parametros` after its
// name on its command line; its standard input and output are the null device. Raises
// std::system_error when it cannot be started.
// POSIX: the parameters must begin with the switch "/c" (blanks before it allowed); the POSIX
// shell runs the rest of the text as one command, in a session of its own, with the program's
// current folder and environment and only its standard input and output besides the pipe, every
// signal at its default but SIGPIPE, which it and what it starts ignore.
// Raises std::invalid_argument when the switch is missing (nothing is started) and
// std::system_error when the shell cannot be started.
std::unique_ptr<InterpretadorIniciado> iniciarInterpretadorOculto(const std::string& parametros);

} // namespace plataforma
