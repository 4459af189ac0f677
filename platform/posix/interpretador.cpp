#include "platform/interpretador.h"

#include "platform/ambiente.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The shell's command: SIGPIPE ignored first, in the shell and so in whatever it starts, so that
// the viewer outlives this program's end even when it writes to its error output afterwards: the
// write fails, nothing more. The shell does it: posix_spawn can put a signal back to its default,
// not have it ignored. On the command's own line, so that the shell's messages name the line they
// always named.
std::string comandoSemSigpipe(const std::string& comando) {
    return "trap '' PIPE; " + comando;
}

[[noreturn]] void lancarErroDeInicio(int erro) {
    throw std::system_error(erro, std::generic_category(),
                            "Não foi possível iniciar o interpretador de comandos");
}

// An error number as the posix_spawn functions return it, raised when it is one.
void exigir(int erro) {
    if (erro != 0)
        lancarErroDeInicio(erro);
}

// One of posix_spawn's objects (file actions, attributes), made and destroyed by its own pair of
// functions.
template <typename Objeto, int (*iniciar)(Objeto*), int (*destruir)(Objeto*)> class ObjetoDoSpawn {
public:
    ObjetoDoSpawn() { exigir(iniciar(&fObjeto)); }
    ~ObjetoDoSpawn() { destruir(&fObjeto); }
    ObjetoDoSpawn(const ObjetoDoSpawn&) = delete;
    ObjetoDoSpawn& operator=(const ObjetoDoSpawn&) = delete;

    Objeto* ponteiro() { return &fObjeto; }

private:
    Objeto fObjeto;
};
using AcoesDoSpawn = ObjetoDoSpawn<posix_spawn_file_actions_t, posix_spawn_file_actions_init,
                                   posix_spawn_file_actions_destroy>;
using AtributosDoSpawn =
    ObjetoDoSpawn<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// Starts the shell and returns once it runs (or raises the reason it could not): in a session of
// its own (no terminal signals from the program's group), every signal at its default and none
// blocked, `saidaDeErros` as its error output and no other descriptor of the program's but its
// standard input and output. The C library does all of it in the child, with nothing of this
// program's running there. The descriptors are closed in the child's own copy of the table (by
// close_range, or, where the kernel lacks it, as /proc/self/fd lists them), so that what another
// thread opens meanwhile is never inherited.
pid_t iniciarShell(char* const argumentos[], char* const ambiente[], int saidaDeErros) {
    AcoesDoSpawn acoes;
    exigir(posix_spawn_file_actions_adddup2(acoes.ponteiro(), saidaDeErros, STDERR_FILENO));
    exigir(posix_spawn_file_actions_addclosefrom_np(acoes.ponteiro(), STDERR_FILENO + 1));
    AtributosDoSpawn atributos;
    sigset_t todos;
    sigfillset(&todos);
    sigset_t nenhum;
    sigemptyset(&nenhum);
    exigir(posix_spawnattr_setsigdefault(atributos.ponteiro(), &todos));
    exigir(posix_spawnattr_setsigmask(atributos.ponteiro(), &nenhum));
    exigir(posix_spawnattr_setflags(
        atributos.ponteiro(), POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK));
    pid_t processo;
    exigir(posix_spawn(&processo, caminhoDoShell, acoes.ponteiro(), atributos.ponteiro(),
                       argumentos, ambiente));
    return processo;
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

// Whether the system gives descriptors of a process's end that waitid takes (Linux 5.4 and
// later): asked once, of this process, which is no child of its own.
bool haDescritorDoFim() {
    static const bool ha = [] {
        const Descritor proprio(descritorDoFim(getpid()));
        siginfo_t fim{};
        return proprio.valor() >= 0 &&
               waitid(P_PIDFD, static_cast<id_t>(proprio.valor()), &fim, WEXITED | WNOHANG) != 0 &&
               errno == ECHILD;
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

// Passes the signal on to the handler that was there before. A default or ignoring action may
// still carry SA_SIGINFO (left so by a one-shot handler once it ran): there is nothing to call.
extern "C" void anotarFimDeFilho(int sinal, siginfo_t* informacao, void* contexto) {
    const int erro = errno;
    acordarAviso();
    if (tratamentoAnterior.sa_handler != SIG_DFL && tratamentoAnterior.sa_handler != SIG_IGN) {
        if ((tratamentoAnterior.sa_flags & SA_SIGINFO) != 0)
            tratamentoAnterior.sa_sigaction(sinal, informacao, contexto);
        else
            tratamentoAnterior.sa_handler(sinal);
    }
    errno = erro;
}

// The reading end of the SIGCHLD pipe, its handler installed on the first call;
// nenhumAguardavel, with errno set, when the pipe cannot be made. The handler that was there is
// saved before ours takes its place: from that moment ours may run, on any thread.
int avisoDeFimDeFilho() {
    if (pontasDoAviso[0] >= 0)
        return pontasDoAviso[0];
    if (pipe2(pontasDoAviso, O_CLOEXEC | O_NONBLOCK) != 0)
        return nenhumAguardavel;
    struct sigaction tratamento {};
    tratamento.sa_sigaction = anotarFimDeFilho;
    tratamento.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&tratamento.sa_mask);
    sigaction(SIGCHLD, nullptr, &tratamentoAnterior);
    sigaction(SIGCHLD, &tratamento, nullptr);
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
        : fProcesso(processo), fFim(haDescritorDoFim() ? descritorDoFim(processo) : -1),
          fErros(std::move(erros)), fSemDescritorProprio(fFim.valor() < 0) {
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
    // The SIGCHLD handler may be replaced by another part of the program that does not pass the
    // signal on; and with no descriptor at all, nothing tells of the end. Also once it has
    // ended: another interpreter's look at the SIGCHLD pipe may have reaped it, and nothing but
    // looking tells of that.
    bool verificarDeTempoEmTempo() const override { return fSemDescritorProprio; }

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

    // Reaps the shell if it has ended, without waiting: through its process descriptor where it
    // has one, which stays its own even should its number come to be another process's.
    void colherSeTerminou() {
        siginfo_t fim{};
        int resultado;
        do {
            resultado =
                fFim.valor() >= 0
                    ? waitid(P_PIDFD, static_cast<id_t>(fFim.valor()), &fim, WEXITED | WNOHANG)
                    : waitid(P_PID, static_cast<id_t>(fProcesso), &fim, WEXITED | WNOHANG);
        } while (resultado < 0 && errno == EINTR);
        if (resultado == 0 && fim.si_pid == 0)
            return; // still running
        // Otherwise it has ended: reaped here, or, when it is no child to wait for any more,
        // reaped elsewhere in the process, its exit code gone with it.
        if (resultado == 0)
            fCodigo = fim.si_code == CLD_EXITED ? fim.si_status : 128 + fim.si_status;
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
    const bool fSemDescritorProprio;
    bool fPeloAviso = false;
};

} // namespace

std::unique_ptr<InterpretadorIniciado> iniciarInterpretadorOculto(const std::string& parametros) {
    std::string comando = comandoSemSigpipe(comandoAposChave(parametros));
    char nomeDoShell[] = "sh";
    char opcao[] = "-c";
    char* const argumentos[] = {nomeDoShell, opcao, comando.data(), nullptr};
    std::vector<char*> ambiente;
    for (char** entrada = environ; *entrada != nullptr; ++entrada)
        if (!variavelPropria(*entrada))
            ambiente.push_back(*entrada);
    ambiente.push_back(nullptr);

    int pontas[2];
    if (pipe2(pontas, O_CLOEXEC) != 0)
        lancarErroDeInicio(errno);
    Descritor leituraDosErros(pontas[0]);
    Descritor escritaDosErros(pontas[1]);
    // Where no descriptor of the child's end is to be had, the end is told by SIGCHLD, whose
    // handler must be in place before the child can end.
    if (!haDescritorDoFim() && avisoDeFimDeFilho() == nenhumAguardavel)
        lancarErroDeInicio(errno);
    const pid_t processo = iniciarShell(argumentos, ambiente.data(), escritaDosErros.valor());
    escritaDosErros.fechar();

    fcntl(leituraDosErros.valor(), F_SETFL, fcntl(leituraDosErros.valor(), F_GETFL) | O_NONBLOCK);
    return std::make_unique<InterpretadorPosix>(processo, std::move(leituraDosErros));
}

} // namespace plataforma
