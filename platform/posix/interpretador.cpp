#include "platform/interpretador.h"

#include "platform/ambiente.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

extern char** environ;

namespace plataforma {

namespace {

constexpr const char* caminhoDoShell = "/bin/sh";

// The text after the leading "/c" switch: the command that the interpreter is to run.
std::string comandoAposChave(const std::string& parametros) {
    const auto inicio = parametros.find_first_not_of(" \t");
    const bool temChave = inicio != std::string::npos && parametros.size() - inicio >= 2 &&
                          parametros[inicio] == '/' &&
                          (parametros[inicio + 1] == 'c' || parametros[inicio + 1] == 'C');
    if (!temChave)
        throw std::invalid_argument(
            "O interpretador de comandos só executa um texto que comece com /c: " + parametros);
    return parametros.substr(inicio + 2);
}

// Blocks every signal in this thread while it lives, so that no handler of the program runs in a
// child between fork and exec.
class SinaisBloqueados {
public:
    SinaisBloqueados() {
        sigset_t todos;
        sigfillset(&todos);
        pthread_sigmask(SIG_SETMASK, &todos, &fAnteriores);
    }
    ~SinaisBloqueados() { pthread_sigmask(SIG_SETMASK, &fAnteriores, nullptr); }
    SinaisBloqueados(const SinaisBloqueados&) = delete;
    SinaisBloqueados& operator=(const SinaisBloqueados&) = delete;

private:
    sigset_t fAnteriores;
};

// Reports errno through the pipe and ends the child. Only async-signal-safe calls from here on.
[[noreturn]] void relatarEFinalizar(int canal) {
    const int erro = errno;
    ssize_t escritos;
    do {
        escritos = write(canal, &erro, sizeof erro);
    } while (escritos < 0 && errno == EINTR);
    _exit(127);
}

// Whether close_range can mark descriptors close-on-exec (Linux 5.11 and later): asked once, of a
// range where nothing is open.
bool marcaEmFaixa() {
#ifdef __linux__
    static const bool marca = close_range(~0U - 1, ~0U - 1, CLOSE_RANGE_CLOEXEC) == 0;
    return marca;
#else
    return false;
#endif
}

// The descriptors open in this process above 2, read before a fork where close_range cannot mark
// them in the child; none when /proc cannot tell.
std::optional<std::vector<int>> descritoresAbertos() {
    DIR* pasta = opendir("/proc/self/fd");
    if (pasta == nullptr)
        return std::nullopt;
    std::vector<int> abertos;
    while (const dirent* entrada = readdir(pasta)) {
        const int descritor = std::atoi(entrada->d_name);
        if (descritor > 2 && descritor != dirfd(pasta))
            abertos.push_back(descritor);
    }
    closedir(pasta);
    return abertos;
}

// Marks every descriptor above 2 close-on-exec. Not closed outright: the error pipe must stay
// open until the exec succeeds. Without close_range's flag, the ones the parent saw open are
// marked; only when it could not see them is every number up to the limit tried.
void marcarDescritoresParaFechar(const std::optional<std::vector<int>>& abertos,
                                 int maiorDescritor) {
#ifdef __linux__
    if (!abertos && close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    if (abertos) {
        for (const int descritor : *abertos)
            fcntl(descritor, F_SETFD, FD_CLOEXEC);
        return;
    }
    for (int descritor = 3; descritor <= maiorDescritor; ++descritor)
        fcntl(descritor, F_SETFD, FD_CLOEXEC);
}

// Runs in the child: a session of its own (no terminal signals from the program's group), the
// pipe as its error output, default signal handling but for SIGPIPE, no descriptor of the program
// beyond 0, 1 and 2, then the shell. SIGPIPE stays ignored through the exec, so that the viewer
// outlives this program's end even when it writes to its error output afterwards: the write
// fails, nothing more.
[[noreturn]] void executarShell(char* const argumentos[], char* const ambiente[], int saidaDeErros,
                                int canal, const std::optional<std::vector<int>>& abertos,
                                int maiorDescritor) {
    setsid();
    if (saidaDeErros == STDERR_FILENO)
        fcntl(STDERR_FILENO, F_SETFD, 0);
    else if (dup2(saidaDeErros, STDERR_FILENO) < 0)
        relatarEFinalizar(canal);
    struct sigaction tratamento {};
    for (int sinal = 1; sinal < NSIG; ++sinal) {
        tratamento.sa_handler = sinal == SIGPIPE ? SIG_IGN : SIG_DFL;
        sigaction(sinal, &tratamento, nullptr);
    }
    marcarDescritoresParaFechar(abertos, maiorDescritor);
    sigset_t nenhum;
    sigemptyset(&nenhum);
    sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    execve(caminhoDoShell, argumentos, ambiente);
    relatarEFinalizar(canal);
}

[[noreturn]] void lancarErroDeInicio(int erro) {
    throw std::system_error(erro, std::generic_category(),
                            "Não foi possível iniciar o interpretador de comandos");
}

// A descriptor that closes itself.
class Descritor {
public:
    Descritor() = default;
    explicit Descritor(int valor) : fValor(valor) {}
    Descritor(Descritor&& outro) noexcept : fValor(std::exchange(outro.fValor, -1)) {}
    Descritor& operator=(Descritor&& outro) noexcept {
        std::swap(fValor, outro.fValor);
        return *this;
    }
    ~Descritor() { fechar(); }

    int valor() const { return fValor; }
    void fechar() {
        if (fValor >= 0)
            close(std::exchange(fValor, -1));
    }

private:
    int fValor = -1;
};

// A descriptor that turns readable when the process ends (Linux 5.3 and later); -1 where the
// system has none or refuses it.
int descritorDoFim(pid_t processo) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, processo, 0));
#else
    static_cast<void>(processo);
    errno = ENOSYS;
    return -1;
#endif
}

// Whether the system gives descriptors of a process's end: asked once, of this process.
bool haDescritorDoFim() {
    static const bool ha = [] {
        const Descritor proprio(descritorDoFim(getpid()));
        return proprio.valor() >= 0;
    }();
    return ha;
}

// Where there are no such descriptors, a child's end is told by SIGCHLD: its handler writes one
// byte to a pipe, whose reading end the interpreters started so share as their end's descriptor.
// Made when first needed and kept for the life of the process.
int pontasDoAviso[2] = {-1, -1};
struct sigaction tratamentoAnterior {};

// Makes the SIGCHLD pipe readable, as an end does; safe in a signal handler. A full pipe is
// readable already: a write that fails loses nothing.
void acordarAviso() {
    const char marca = 0;
    static_cast<void>(write(pontasDoAviso[1], &marca, 1));
}

extern "C" void anotarFimDeFilho(int sinal, siginfo_t* informacao, void* contexto) {
    const int erro = errno;
    acordarAviso();
    errno = erro;
    if ((tratamentoAnterior.sa_flags & SA_SIGINFO) != 0)
        tratamentoAnterior.sa_sigaction(sinal, informacao, contexto);
    else if (tratamentoAnterior.sa_handler != SIG_DFL && tratamentoAnterior.sa_handler != SIG_IGN)
        tratamentoAnterior.sa_handler(sinal);
}

// The reading end of the SIGCHLD pipe, its handler installed on the first call;
// nenhumAguardavel, with errno set, when the pipe cannot be made.
int avisoDeFimDeFilho() {
    if (pontasDoAviso[0] >= 0)
        return pontasDoAviso[0];
    if (pipe2(pontasDoAviso, O_CLOEXEC | O_NONBLOCK) != 0)
        return nenhumAguardavel;
    struct sigaction tratamento {};
    tratamento.sa_sigaction = anotarFimDeFilho;
    tratamento.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&tratamento.sa_mask);
    sigaction(SIGCHLD, &tratamento, &tratamentoAnterior);
    return pontasDoAviso[0];
}

// Takes every byte the SIGCHLD pipe holds: each end it told of is looked for afterwards.
void esvaziarAviso() {
    char bytes[64];
    while (read(pontasDoAviso[0], bytes, sizeof bytes) > 0) {
    }
}

class InterpretadorPosix;
// The interpreters followed through the SIGCHLD pipe.
std::vector<InterpretadorPosix*> seguidosPeloAviso;

// The shell is this program's child until it ends: its end is seen through its process
// descriptor, or through the SIGCHLD pipe, and it is reaped then. Should the program end first,
// the system adopts it.
class InterpretadorPosix final : public InterpretadorIniciado {
public:
    InterpretadorPosix(pid_t processo, Descritor erros)
        : fProcesso(processo), fFim(descritorDoFim(processo)), fErros(std::move(erros)) {
        if (fFim.valor() >= 0 || avisoDeFimDeFilho() == nenhumAguardavel)
            return;
        seguidosPeloAviso.push_back(this);
        fPeloAviso = true;
        // Should the SIGCHLD handler have been installed only now, the end may already be past.
        acordarAviso();
    }
    ~InterpretadorPosix() override { std::erase(seguidosPeloAviso, this); }

    Aguardavel fim() const override { return fPeloAviso ? pontasDoAviso[0] : fFim.valor(); }
    Aguardavel erros() const override { return fErros.valor(); }
    bool lendoErros() const override { return fErros.valor() >= 0; }

private:
    void lerErros() override { ler(leiturasPorVez * tamanhoDoBloco); }

    // Reads what the error output holds, up to `limite` bytes, without waiting; closes it at its
    // end.
    void ler(std::size_t limite) {
        char bloco[tamanhoDoBloco];
        while (limite > 0 && fErros.valor() >= 0) {
            const ssize_t lidos = read(fErros.valor(), bloco, std::min(limite, sizeof bloco));
            if (lidos > 0) {
                fFinal.acrescentar({bloco, static_cast<std::size_t>(lidos)});
                limite -= static_cast<std::size_t>(lidos);
            } else if (lidos < 0 && errno == EINTR) {
                continue;
            } else if (lidos < 0 && errno == EAGAIN) {
                return;
            } else {
                fErros.fechar(); // end of the output, or a pipe that can no longer be read
            }
        }
    }

    // Through the SIGCHLD pipe a wake-up may be for any child: once the pipe is emptied, every
    // interpreter followed through it is looked at, so that no end told of goes unseen.
    void verificarFim() override {
        if (!fPeloAviso) {
            colherSeTerminou();
            return;
        }
        esvaziarAviso();
        for (InterpretadorPosix* seguido : std::vector(seguidosPeloAviso))
            seguido->colherSeTerminou();
    }

    void colherSeTerminou() {
        int estado = 0;
        pid_t visto;
        do {
            visto = waitpid(fProcesso, &estado, WNOHANG);
        } while (visto < 0 && errno == EINTR);
        if (visto == 0)
            return;
        // Otherwise it has ended: reaped here, or, when it is no child to wait for any more,
        // reaped elsewhere in the process, its exit code gone with it.
        if (visto == fProcesso)
            fCodigo = WIFSIGNALED(estado) ? 128 + WTERMSIG(estado) : WEXITSTATUS(estado);
        fTerminou = true;
        fPeloAviso = false;
        std::erase(seguidosPeloAviso, this);
        // What it wrote before it ended is all in the pipe by now, however large the pipe; a
        // process it left behind may still hold the pipe and write on, and is not waited for.
        int guardados = 0;
        if (fErros.valor() >= 0 && ioctl(fErros.valor(), FIONREAD, &guardados) == 0)
            ler(static_cast<std::size_t>(guardados));
        fErros.fechar();
        fFim.fechar();
    }

    static constexpr std::size_t tamanhoDoBloco = 4096;

    pid_t fProcesso;
    Descritor fFim;
    Descritor fErros;
    bool fPeloAviso = false;
};

} // namespace

std::unique_ptr<InterpretadorIniciado> iniciarInterpretadorOculto(const std::string& parametros) {
    const std::string comando = comandoAposChave(parametros);
    // Everything the child needs is prepared here: after fork it may not allocate.
    char nomeDoShell[] = "sh";
    char opcao[] = "-c";
    char* const argumentos[] = {nomeDoShell, opcao, const_cast<char*>(comando.c_str()), nullptr};
    std::vector<char*> ambiente;
    for (char** entrada = environ; *entrada != nullptr; ++entrada)
        if (!variavelPropria(*entrada))
            ambiente.push_back(*entrada);
    ambiente.push_back(nullptr);
    const long limiteDeDescritores = sysconf(_SC_OPEN_MAX);
    const int maiorDescritor =
        limiteDeDescritores > 0 ? static_cast<int>(limiteDeDescritores) : 1024;

    int pontas[2];
    if (pipe2(pontas, O_CLOEXEC) != 0)
        lancarErroDeInicio(errno);
    Descritor leituraDosErros(pontas[0]);
    Descritor escritaDosErros(pontas[1]);
    // The child writes errno here if it cannot start the shell; a successful exec closes the
    // pipe, so the parent reads end-of-file.
    if (pipe2(pontas, O_CLOEXEC) != 0)
        lancarErroDeInicio(errno);
    Descritor leituraDoCanal(pontas[0]);
    Descritor escritaDoCanal(pontas[1]);

    // Where no descriptor of the child's end is to be had, the end is told by SIGCHLD, whose
    // handler must be in place before the child can end.
    if (!haDescritorDoFim() && avisoDeFimDeFilho() == nenhumAguardavel)
        lancarErroDeInicio(errno);
    const auto abertos = marcaEmFaixa() ? std::nullopt : descritoresAbertos();
    pid_t processo;
    int erroDoFork = 0;
    {
        const SinaisBloqueados bloqueio;
        processo = fork();
        if (processo < 0)
            erroDoFork = errno;
        if (processo == 0)
            executarShell(argumentos, ambiente.data(), escritaDosErros.valor(),
                          escritaDoCanal.valor(), abertos, maiorDescritor);
    }
    if (processo < 0)
        lancarErroDeInicio(erroDoFork);
    escritaDosErros.fechar();
    escritaDoCanal.fechar();

    int erroDoFilho = 0;
    ssize_t lidos;
    do {
        lidos = read(leituraDoCanal.valor(), &erroDoFilho, sizeof erroDoFilho);
    } while (lidos < 0 && errno == EINTR);
    if (lidos == sizeof erroDoFilho) {
        // The child ends right after it reports.
        while (waitpid(processo, nullptr, 0) < 0 && errno == EINTR) {
        }
        lancarErroDeInicio(erroDoFilho);
    }

    fcntl(leituraDosErros.valor(), F_SETFL, fcntl(leituraDosErros.valor(), F_GETFL) | O_NONBLOCK);
    return std::make_unique<InterpretadorPosix>(processo, std::move(leituraDosErros));
}

} // namespace plataforma
