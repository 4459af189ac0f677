// Starts the viewer through the real launch: the real POSIX shell runs the command, and a
// stand-in "java" of these tests, found first on PATH, records the words it receives, writes to
// its error output and ends as each test asks.

#include "platform/interpretador.h"
#include "report/UnRelatorioJasper.h"
#include "tests/report/exemplo_trabalhado.h"
#include "tests/report/mensagem_gravada.h"
#include "tests/support/fim_do_interpretador.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class PastaTemporaria {
public:
    PastaTemporaria() {
        std::string modelo = (fs::temp_directory_path() / "lancamento-XXXXXX").string();
        if (!mkdtemp(modelo.data()))
            throw std::runtime_error("mkdtemp");
        fCaminho = modelo;
    }
    ~PastaTemporaria() {
        std::error_code ignorado;
        fs::remove_all(fCaminho, ignorado);
    }
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;
    const fs::path& caminho() const { return fCaminho; }

private:
    fs::path fCaminho;
};

// Puts the stand-in "java" first on PATH, tells it where to write, and keeps the interpreters
// that the launch starts, as the program's watcher would.
class LancamentoReal : public ::testing::Test {
protected:
    void SetUp() override {
        MensagensGravadas().clear();
        trocarLancadorDoInterpretador(nullptr);
        fVigiaAnterior =
            trocarVigiaDoInterpretador([this](std::unique_ptr<plataforma::InterpretadorIniciado> i,
                                              std::optional<int> codigoJaAvisado) {
                fIniciados.push_back(std::move(i));
                fCodigosJaAvisados.push_back(codigoJaAvisado);
            });
        const fs::path bin = fTemporaria.caminho() / "bin";
        fs::create_directory(bin);
        fs::copy_file(JAVA_SUBSTITUTO, bin / "java");
        fs::permissions(bin / "java", fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
        const char* path = std::getenv("PATH");
        fPathAnterior = path ? path : "/usr/bin:/bin";
        setenv("PATH", (bin.string() + ":" + fPathAnterior).c_str(), 1);
        setenv("JAVA_SUBSTITUTO_SAIDA", saida().c_str(), 1);
        for (const char* variavel :
             {"JAVA_SUBSTITUTO_LIBERACAO", "JAVA_SUBSTITUTO_VOLUME", "JAVA_SUBSTITUTO_ERROS",
              "JAVA_SUBSTITUTO_VIVO", "JAVA_SUBSTITUTO_SINAL", "JAVA_SUBSTITUTO_CODIGO"})
            unsetenv(variavel);
    }
    void TearDown() override {
        trocarVigiaDoInterpretador(std::move(fVigiaAnterior));
        setenv("PATH", fPathAnterior.c_str(), 1);
    }

    fs::path saida() const { return fTemporaria.caminho() / "palavras"; }

    // The words the stand-in received, once it has written them (10 s at most).
    std::vector<std::string> palavrasRecebidas() const {
        const auto limite = std::chrono::steady_clock::now() + 10s;
        while (!fs::exists(saida()) && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(10ms);
        std::ifstream arquivo(saida(), std::ios::binary);
        if (!arquivo)
            return {};
        const std::string conteudo{std::istreambuf_iterator<char>(arquivo), {}};
        std::vector<std::string> palavras;
        for (std::size_t inicio = 0; inicio < conteudo.size();) {
            const std::size_t fim = conteudo.find('\0', inicio);
            palavras.push_back(conteudo.substr(inicio, fim - inicio));
            inicio = fim + 1;
        }
        return palavras;
    }

    static std::vector<std::string> palavrasEsperadas(const std::string& pasta) {
        return {"-jar",
                pasta + "/jasperviewer.jar",
                "Marvoss",
                pasta + "/relatorios/mv_relacao_licensa_cliente",
                "PDF",
                "N",
                "P_DTDE=2024-03-01",
                "P_DTATE=2024-03-31",
                "P_DTDE2=2024-03-01",
                "P_DTATE2=2024-03-31",
                "P_CBQD=N",
                "P_CBQD2=S",
                "P_ORDEM=0"};
    }

    PastaTemporaria fTemporaria;
    std::vector<std::unique_ptr<plataforma::InterpretadorIniciado>> fIniciados;
    std::vector<std::optional<int>> fCodigosJaAvisados;
    VigiaDoInterpretador fVigiaAnterior;
    std::string fPathAnterior;
};

// What the viewer needs in the program's folder; the stand-in java reads neither.
void colocarOVisualizador(const fs::path& pasta) {
    std::ofstream(pasta / "jasperviewer.jar") << "";
    fs::create_directory(pasta / "relatorios");
}

// How the copied program ended: its exit code (1: it showed a warning; -1: it did not end) and
// the warnings it showed, one per line.
struct Execucao {
    int codigo;
    std::string avisos;
};

// Limits the child process that runs the copied program, just before it starts; false when it
// cannot.
using Restricao = bool (*)();
bool semRestricao() {
    return true;
}

// An ordinary user, whom the limits of the system bind: the tests' own where they do not run as
// root, "nobody" where they do. Exit code of a child that could not become one.
constexpr int semUsuarioComum = 77;
bool comoUsuarioComum() {
    return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
}

// Copies the program reduced to its print action into `pasta`, runs it in its own process group
// from the folder `trabalho`, restricted by `restringir`, its error output into a file beside
// `pasta`. Whatever is left in its process group then goes with it; the viewer must not be there.
Execucao executarCopiaDoPrograma(const fs::path& pasta, const fs::path& trabalho,
                                 Restricao restringir = semRestricao) {
    const fs::path programa = pasta / "RelLicensaCliente";
    const fs::path avisos = pasta.parent_path() / "avisos-do-programa";
    fs::copy_file(PROGRAMA_INSTALADO, programa);
    fs::permissions(programa, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    const pid_t processo = fork();
    if (processo == 0) {
        setpgid(0, 0);
        const int arquivo = open(avisos.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (arquivo < 0 || dup2(arquivo, STDERR_FILENO) < 0 || chdir(trabalho.c_str()) != 0)
            _exit(127);
        if (!restringir())
            _exit(semUsuarioComum);
        execl(programa.c_str(), programa.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int estado = 0;
    const bool terminou = processo > 0 && waitpid(processo, &estado, 0) == processo;
    if (processo > 0)
        kill(-processo, SIGKILL);
    std::ifstream lidos(avisos);
    return {terminou && WIFEXITED(estado) ? WEXITSTATUS(estado) : -1,
            {std::istreambuf_iterator<char>(lidos), {}}};
}

// True when this process has no child left, neither running nor waiting to be reaped.
bool semFilhos() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(LancamentoReal, ExecutarIniciaOVisualizadorSemDeixarProcessoNemDescritor) {
    // A descriptor that the viewer must not inherit, though it is not marked close-on-exec.
    const fs::path marcador = fTemporaria.caminho() / "marcador";
    std::ofstream(marcador) << "x";
    const int descritor = open(marcador.c_str(), O_RDONLY);
    ASSERT_GE(descritor, 0);

    TRelatorioVisualizador relatorio(relatorioDoExemplo);
    AdicionarParametrosDoExemplo(relatorio);
    relatorio.executar(TFormatoSaida::tsPDF);
    close(descritor);

    EXPECT_TRUE(MensagensGravadas().empty());
    ASSERT_EQ(fIniciados.size(), 1u) << "the launch did not hand its interpreter to the watcher";
    EXPECT_EQ(fCodigosJaAvisados[0], std::nullopt);
    ASSERT_TRUE(seguirAteOFim(*fIniciados[0]));
    EXPECT_EQ(fIniciados[0]->codigoDeSaida(), 0);
    EXPECT_TRUE(semFilhos()) << "the interpreter was not reaped at its end";
    const std::string pasta = fs::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(palavrasRecebidas(), palavrasEsperadas(pasta));

    std::ifstream descritores(saida().string() + ".descritores");
    const std::string abertos{std::istreambuf_iterator<char>(descritores), {}};
    EXPECT_FALSE(abertos.empty());
    EXPECT_EQ(abertos.find(marcador.string()), std::string::npos) << abertos;
}

// Another thread opens descriptors, not marked close-on-exec, while launch after launch runs: no
// shell inherits one, also where the system has no close_range and the descriptors to close are
// found by reading /proc.
TEST_F(LancamentoReal, DescritoresAbertosPorOutraLinhaNaoSaoHerdados) {
    const fs::path marcador = fTemporaria.caminho() / "aberto por outra linha";
    std::ofstream(marcador) << "x";
    // Keeps a few of them open at every moment, each one new.
    const std::jthread outraLinha([&marcador](const std::stop_token& parar) {
        std::deque<int> abertos;
        while (!parar.stop_requested()) {
            abertos.push_back(open(marcador.c_str(), O_RDONLY));
            if (abertos.size() > 8) {
                close(abertos.front());
                abertos.pop_front();
            }
        }
        for (const int descritor : abertos)
            close(descritor);
    });
    int herdaram = 0;
    constexpr int lancamentos = 300;
    for (int vez = 0; vez < lancamentos; ++vez) {
        auto interpretador =
            plataforma::iniciarInterpretadorOculto("/c readlink /proc/$$/fd/* >&2");
        ASSERT_TRUE(seguirAteOFim(*interpretador));
        const std::string& abertos = interpretador->finalDosErros().texto();
        herdaram += abertos.find(marcador.string()) != std::string::npos;
    }
    EXPECT_EQ(herdaram, 0) << "of " << lancamentos << " shells inherited the other thread's";
}

TEST_F(LancamentoReal, ProgramaInstaladoEmPastaComCaracteresDoShell) {
    // Each stretch would create a canary file in the program's current folder if the shell
    // read the folder name as code.
    const std::string nome = "pasta com brancos ;touch canario1 &touch canario2 "
                             "$(touch canario3) `touch canario4` 'simples' \"duplas\" "
                             "|touch canario5 >canario6 \ntouch canario7 (x) <y *?~#%^\\ {a,b}";
    const fs::path pasta = fTemporaria.caminho() / nome;
    const fs::path trabalho = fTemporaria.caminho() / "trabalho";
    const fs::path liberacao = fTemporaria.caminho() / "liberacao";
    fs::create_directory(pasta);
    fs::create_directory(trabalho);
    colocarOVisualizador(pasta);
    // The stand-in waits for this file, so it is still running when the program has exited.
    setenv("JAVA_SUBSTITUTO_LIBERACAO", liberacao.c_str(), 1);

    const Execucao execucao = executarCopiaDoPrograma(pasta, trabalho);
    EXPECT_EQ(execucao.codigo, 0) << "the program showed a warning or did not start";
    EXPECT_EQ(execucao.avisos, "");
    std::ofstream(liberacao) << "";

    EXPECT_EQ(palavrasRecebidas(), palavrasEsperadas(pasta.string()));
    EXPECT_TRUE(fs::is_empty(trabalho)) << "a piece of the folder name ran as a command";
    EXPECT_TRUE(semFilhos());
}

// A folder without the viewer's files, as a half-removed installation leaves it: the warning,
// then the launch as always.
TEST_F(LancamentoReal, SemOsArquivosDoVisualizadorAvisaELancaMesmoAssim) {
    const fs::path pasta = fTemporaria.caminho() / "sem visor";
    fs::create_directory(pasta);
    const Execucao execucao = executarCopiaDoPrograma(pasta, fTemporaria.caminho());
    EXPECT_EQ(execucao.codigo, 1);
    EXPECT_EQ(execucao.avisos, avisoDeVisualizadorAusente(pasta.string()) + "\n");
    EXPECT_NE(execucao.avisos.find("jasperviewer.jar"), std::string::npos) << execucao.avisos;
    EXPECT_EQ(palavrasRecebidas(), palavrasEsperadas(pasta.string()));
}

// The viewer's files where the user may not read them: said so, not called missing. The check
// runs in a child process as an ordinary user ("nobody" where the tests run as root, who may read
// anything).
TEST_F(LancamentoReal, ArquivosDoVisualizadorIlegiveisNaoSaoDadosComoAusentes) {
    const fs::path pasta = fTemporaria.caminho() / "visor ilegível";
    fs::create_directory(pasta);
    colocarOVisualizador(pasta);
    fs::permissions(fTemporaria.caminho(), fs::perms::all);
    const fs::path resultado = fTemporaria.caminho() / "aviso";
    const auto avisoComoUsuarioComum = [&] {
        fs::remove(resultado);
        const pid_t processo = fork();
        if (processo == 0) {
            if (!comoUsuarioComum())
                _exit(semUsuarioComum);
            std::ofstream(resultado) << avisoDeVisualizadorAusente(pasta.string());
            _exit(0);
        }
        int estado = 0;
        waitpid(processo, &estado, 0);
        std::ifstream lido(resultado);
        return WIFEXITED(estado) && WEXITSTATUS(estado) == 0
                   ? std::string{std::istreambuf_iterator<char>(lido), {}}
                   : "the child failed";
    };
    const std::string nome = pasta.string();
    const std::string visor = "o visualizador de relatórios (jasperviewer.jar)";
    const std::string relatorios = "a pasta dos relatórios (relatorios)";
    const std::string corrigir = " O relatório não poderá ser aberto; peça ao administrador que "
                                 "dê aos usuários permissão de leitura.";

    fs::permissions(pasta, fs::perms::all);
    fs::permissions(pasta / "jasperviewer.jar", fs::perms::none);
    EXPECT_EQ(avisoComoUsuarioComum(), "Não há permissão para ler " + visor +
                                           " na pasta do programa (" + nome + ")." + corrigir);

    // A folder the user may not look into: nothing in it can be read, nor said to be missing.
    fs::permissions(pasta, fs::perms::owner_all);
    EXPECT_EQ(avisoComoUsuarioComum(), "Não há permissão para ler " + visor + " nem " + relatorios +
                                           " na pasta do programa (" + nome + ")." + corrigir);

    // One missing, the other unreadable: both said, and reinstalling mends both.
    fs::permissions(pasta, fs::perms::all);
    fs::remove_all(pasta / "relatorios");
    EXPECT_EQ(avisoComoUsuarioComum(),
              "Não foi possível encontrar na pasta do programa (" + nome + ") " + relatorios +
                  ". Não há permissão para ler " + visor + " na pasta do programa (" + nome +
                  "). O relatório não poderá ser aberto; reinstale o programa ou peça ao "
                  "administrador que o reinstale.");
    fs::permissions(pasta / "jasperviewer.jar", fs::perms::owner_all);
}

// A program that may start no process at all: the launch fails visibly, with one warning. The
// process limit binds only an ordinary user, so the copy runs as one, from a folder that user may
// read wherever the tests themselves are.
TEST_F(LancamentoReal, FalhaAoIniciarOShellViraAviso) {
    const fs::path pasta = fTemporaria.caminho() / "programa";
    fs::create_directory(pasta);
    colocarOVisualizador(pasta);
    fs::permissions(fTemporaria.caminho(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const auto semNovosProcessos = [] {
        // The sanitizers' leak check at the end runs in a thread of its own, which the limit
        // forbids: the copy goes without it.
        const char* opcoes = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(opcoes ? opcoes : "") + ":detect_leaks=0").c_str(), 1);
        const rlimit nenhum{0, 0};
        return comoUsuarioComum() && setrlimit(RLIMIT_NPROC, &nenhum) == 0;
    };

    const Execucao execucao =
        executarCopiaDoPrograma(pasta, fTemporaria.caminho(), semNovosProcessos);
    if (execucao.codigo == semUsuarioComum)
        GTEST_SKIP() << "cannot drop the right to start processes here";
    EXPECT_EQ(execucao.codigo, 1) << "-1: the error reached the caller; 0: no warning";
    EXPECT_TRUE(execucao.avisos.starts_with("Não foi possível iniciar o interpretador de comandos"))
        << execucao.avisos;
    EXPECT_EQ(std::count(execucao.avisos.begin(), execucao.avisos.end(), '\n'), 1)
        << execucao.avisos;
    EXPECT_FALSE(fs::exists(saida()));
}

TEST_F(LancamentoReal, SemAChaveCNadaEIniciado) {
    const std::string semChave[] = {"", "   ", "java -jar x", "/k java -jar x", "c java"};
    for (const std::string& parametros : semChave) {
        SCOPED_TRACE(parametros);
        EXPECT_THROW(plataforma::iniciarInterpretadorOculto(parametros), std::invalid_argument);
    }
    EXPECT_TRUE(semFilhos());
    // Upper-case switch and no blank before the command, as the Windows interpreter takes them.
    auto interpretador = plataforma::iniciarInterpretadorOculto("/Cjava um 'dois tres'");
    EXPECT_EQ(palavrasRecebidas(), (std::vector<std::string>{"um", "dois tres"}));
    EXPECT_TRUE(seguirAteOFim(*interpretador));
}

// The exit code of the viewer, through the interpreter, and the end of what it wrote to its error
// output, however much that was.
TEST_F(LancamentoReal, FimECodigoDeSaidaEFinalDosErros) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> ambiente;
        int codigo;
        std::string finalDosErros;
        bool cortado;
    };
    const std::string jarCorrompido = "Error: Invalid or corrupt jarfile /x/jasperviewer.jar\n";
    const Caso casos[] = {
        {"success, having written", {{"JAVA_SUBSTITUTO_ERROS", "aviso\n"}}, 0, "aviso\n", false},
        {"failure",
         {{"JAVA_SUBSTITUTO_ERROS", jarCorrompido.c_str()}, {"JAVA_SUBSTITUTO_CODIGO", "1"}},
         1,
         jarCorrompido,
         false},
        {"failure in silence", {{"JAVA_SUBSTITUTO_CODIGO", "3"}}, 3, "", false},
        {"a signal", {{"JAVA_SUBSTITUTO_SINAL", "ABRT"}}, 128 + SIGABRT, "", false},
        {"a flood, then the words",
         {{"JAVA_SUBSTITUTO_VOLUME", "4"},
          {"JAVA_SUBSTITUTO_ERROS", "última linha\n"},
          {"JAVA_SUBSTITUTO_CODIGO", "1"}},
         1,
         "última linha\n",
         true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const auto& [variavel, valor] : caso.ambiente)
            setenv(variavel, valor, 1);
        auto interpretador = plataforma::iniciarInterpretadorOculto("/c java -jar x");
        ASSERT_TRUE(seguirAteOFim(*interpretador, 30s));
        EXPECT_EQ(interpretador->codigoDeSaida(), caso.codigo);
        const plataforma::FinalDoFluxo& erros = interpretador->finalDosErros();
        EXPECT_EQ(erros.cortado(), caso.cortado);
        // The shell may add its own words before the end (dash: "Aborted").
        EXPECT_TRUE(erros.texto().ends_with(caso.finalDosErros)) << erros.texto();
        if (caso.cortado) {
            EXPECT_EQ(erros.texto().size(), plataforma::InterpretadorIniciado::bytesGuardados);
        }
        for (const auto& [variavel, valor] : caso.ambiente)
            unsetenv(variavel);
    }
    EXPECT_TRUE(semFilhos());
}

extern "C" void tratarSigpipeSemNadaFazer(int) {}

// The program ends (here: stops following) while the viewer runs; what the viewer writes to its
// error output afterwards goes nowhere, and it goes on. So whether this process leaves SIGPIPE
// at its default or handles it (a handler, which a new process gets back as the default).
TEST_F(LancamentoReal, VisualizadorSobreviveAoFimDoAcompanhamento) {
    const fs::path liberacao = fTemporaria.caminho() / "liberacao";
    const fs::path vivo = fTemporaria.caminho() / "vivo";
    setenv("JAVA_SUBSTITUTO_LIBERACAO", liberacao.c_str(), 1);
    setenv("JAVA_SUBSTITUTO_VOLUME", "1", 1); // more than a pipe holds
    // Written by the stand-in's shell itself, which a SIGPIPE would end.
    setenv("JAVA_SUBSTITUTO_ERROS", "escrito depois do fim\n", 1);
    setenv("JAVA_SUBSTITUTO_VIVO", vivo.c_str(), 1);
    for (const auto tratamento : {SIG_DFL, tratarSigpipeSemNadaFazer}) {
        SCOPED_TRACE(tratamento == SIG_DFL ? "SIGPIPE at its default" : "SIGPIPE handled");
        fs::remove(liberacao);
        fs::remove(vivo);
        struct sigaction novo {};
        novo.sa_handler = tratamento;
        struct sigaction anterior {};
        sigaction(SIGPIPE, &novo, &anterior);
        // Released at once: the stand-in is still waiting for its release.
        static_cast<void>(plataforma::iniciarInterpretadorOculto("/c java -jar x"));
        sigaction(SIGPIPE, &anterior, nullptr);
        std::ofstream(liberacao) << "";
        int estado = 0;
        ASSERT_GT(waitpid(-1, &estado, 0), 0);
        EXPECT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
        EXPECT_TRUE(fs::exists(vivo)) << "the viewer did not live on after writing";
    }
}

// The program's own error output closed, as a careless parent may leave it: the pipe may then
// take its number, and is still the shell's error output.
TEST_F(LancamentoReal, SaidaDeErrosDoProgramaFechada) {
    const pid_t processo = fork();
    if (processo == 0) {
        close(STDERR_FILENO);
        auto interpretador =
            plataforma::iniciarInterpretadorOculto("/c echo 'dito pelo shell' >&2; exit 4");
        const bool certo = seguirAteOFim(*interpretador) && interpretador->codigoDeSaida() == 4 &&
                           interpretador->finalDosErros().texto() == "dito pelo shell\n";
        _exit(certo ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(processo, &estado, 0), processo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
}

// With no "java" on the search path: one warning, before the launch, and the launch goes ahead;
// the watcher is told that the interpreter's own "not found", which then comes, was warned of.
TEST_F(LancamentoReal, SemJavaOAvisoJaCobreONaoEncontrado) {
    const fs::path vazia = fTemporaria.caminho() / "sem java";
    fs::create_directory(vazia);
    setenv("PATH", vazia.c_str(), 1);
    TRelatorioVisualizador relatorio(relatorioDoExemplo);
    AdicionarParametrosDoExemplo(relatorio);
    relatorio.executar(TFormatoSaida::tsPDF);

    ASSERT_EQ(MensagensGravadas().size(), 1u);
    EXPECT_TRUE(
        MensagensGravadas()[0].texto.starts_with("O Java, necessário para abrir o visualizador"))
        << MensagensGravadas()[0].texto;
    ASSERT_EQ(fIniciados.size(), 1u);
    EXPECT_EQ(fCodigosJaAvisados[0], plataforma::codigoDeComandoNaoEncontrado);
    ASSERT_TRUE(seguirAteOFim(*fIniciados[0]));
    EXPECT_EQ(fIniciados[0]->codigoDeSaida(), plataforma::codigoDeComandoNaoEncontrado);
    // The shell's own words, naming the line of the command as the user wrote it.
    EXPECT_EQ(fIniciados[0]->finalDosErros().texto(), "sh: 1: java: not found\n");
}

// Several interpreters ending at about the same time, round after round: each one's own exit code
// and words, none taken for another's, none left unreaped. Where the system has no descriptor of
// a process's end, they share the one that SIGCHLD makes readable.
TEST_F(LancamentoReal, VariosAoMesmoTempoCadaUmComSeuFim) {
    struct Caso {
        const char* comando;
        int codigo;
        const char* finalDosErros;
    };
    const Caso casos[] = {
        {"exit 0", 0, ""},
        {"echo 'classe não encontrada' >&2; exit 1", 1, "classe não encontrada\n"},
        {"exit 3", 3, ""},
        {"kill -TERM $$", 128 + SIGTERM, ""},
        {"sleep 0.2; echo 'mais tarde' >&2; exit 5", 5, "mais tarde\n"},
    };
    for (int rodada = 0; rodada < 20; ++rodada) {
        SCOPED_TRACE("round " + std::to_string(rodada));
        std::vector<std::unique_ptr<plataforma::InterpretadorIniciado>> iniciados;
        std::vector<plataforma::InterpretadorIniciado*> seguidos;
        for (const Caso& caso : casos) {
            iniciados.push_back(
                plataforma::iniciarInterpretadorOculto(std::string("/c ") + caso.comando));
            seguidos.push_back(iniciados.back().get());
        }
#ifdef SEM_DESCRITOR_DO_FIM
        for (const auto* seguido : seguidos)
            EXPECT_EQ(seguido->fim(), seguidos.front()->fim());
#endif
        // Each end told by what stands for it, none found only by looking.
        ASSERT_TRUE(seguirTodosAteOFim(seguidos, 30s, Acompanhamento::soPeloAviso));
        for (std::size_t i = 0; i < std::size(casos); ++i) {
            SCOPED_TRACE(casos[i].comando);
            EXPECT_EQ(iniciados[i]->codigoDeSaida(), casos[i].codigo);
            EXPECT_EQ(iniciados[i]->finalDosErros().texto(), casos[i].finalDosErros);
        }
        EXPECT_TRUE(semFilhos());
    }
}

// An interpreter that another part of the process reaped: its end is seen, its exit code is not
// known, and it is not taken for a success.
TEST_F(LancamentoReal, FimColhidoPorOutroTemCodigoDesconhecido) {
    auto interpretador = plataforma::iniciarInterpretadorOculto("/c exit 0");
    ASSERT_GT(waitpid(-1, nullptr, 0), 0);
    ASSERT_TRUE(seguirAteOFim(*interpretador));
    EXPECT_EQ(interpretador->codigoDeSaida(), std::nullopt);
}

// A viewer that enlarges its error pipe, fills it while the program is busy elsewhere and ends:
// what the pipe still held at the end is read to its last line.
TEST_F(LancamentoReal, CanoAmpliadoLidoAteAUltimaLinha) {
    const char* comando =
        "/c /usr/bin/python3 -c 'import fcntl, os, sys\n"
        "fcntl.fcntl(2, 1031, 1 << 20)\n" // F_SETPIPE_SZ
        "os.write(2, b\"enchimento\\n\" * 90000 + b\"a \\xc3\\xbaltima linha\\n\")\n"
        "sys.exit(1)'";
    auto interpretador = plataforma::iniciarInterpretadorOculto(comando);
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(seguirAteOFim(*interpretador, 30s));
    EXPECT_EQ(interpretador->codigoDeSaida(), 1);
    EXPECT_TRUE(interpretador->finalDosErros().texto().ends_with("enchimento\na última linha\n"))
        << interpretador->finalDosErros().texto().substr(
               interpretador->finalDosErros().texto().size() - 200);
}

} // namespace
