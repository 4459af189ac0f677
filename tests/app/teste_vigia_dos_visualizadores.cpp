// The watcher of the viewers, on the event loop, with real interpreters: which ends bring a
// warning, and how several warnings, and other messages, take turns on the screen.

#include "app/VigiaDosVisualizadores.h"
#include "messages/UnFuncao.h"
#include "messages/UnMens.h"
#include "tests/support/kernel_antigo.h"

#include <gtest/gtest.h>

#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Takes the place of the dialog's modal show while it lives: records each message's text and how
// many were open at once, runs `durante` while the first one is "open", and closes each with OK.
class GravadorDeExibicoes {
public:
    explicit GravadorDeExibicoes(std::function<void()> durante = {})
        : fDurante(std::move(durante)),
          fAnterior(trocarExibicaoModal([this](TFormMens& janela) { return exibir(janela); })) {}
    ~GravadorDeExibicoes() { trocarExibicaoModal(fAnterior); }
    GravadorDeExibicoes(const GravadorDeExibicoes&) = delete;
    GravadorDeExibicoes& operator=(const GravadorDeExibicoes&) = delete;

    const std::vector<std::string>& textos() const { return fTextos; }
    int maisAbertasDeUmaVez() const { return fMaximo; }

private:
    std::int32_t exibir(TFormMens& janela) {
        ++fAbertas;
        fMaximo = std::max(fMaximo, fAbertas);
        if (fTextos.empty() && fDurante)
            fDurante();
        fTextos.push_back(janela.Memo1->toPlainText().toStdString());
        --fAbertas;
        return mrOk;
    }

    std::function<void()> fDurante;
    ExibicaoModal fAnterior;
    std::vector<std::string> fTextos;
    int fAbertas = 0;
    int fMaximo = 0;
};

void iniciar(VigiaDosVisualizadores& vigia, const std::string& comando) {
    vigia.vigiar(plataforma::iniciarInterpretadorOculto("/c " + comando));
}

std::string avisoSemMotivo(int codigo) {
    return "O relatório não pôde ser aberto: o visualizador de relatórios terminou com o código "
           "de saída " +
           std::to_string(codigo) + " e não informou o motivo.";
}

// True when this process has no child left, neither running nor waiting to be reaped.
bool semFilhos() {
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// Every descriptor this process may still open, but `livres`, taken while it lives.
class DescritoresEsgotados {
public:
    explicit DescritoresEsgotados(int livres) {
        getrlimit(RLIMIT_NOFILE, &fLimite);
        // A low limit, so that few are taken: enough above those open now.
        rlimit baixo = fLimite;
        baixo.rlim_cur = std::min<rlim_t>(fLimite.rlim_cur, 256);
        setrlimit(RLIMIT_NOFILE, &baixo);
        for (int descritor; (descritor = open("/dev/null", O_RDONLY)) >= 0;)
            fTomados.push_back(descritor);
        for (int i = 0; i < livres && !fTomados.empty(); ++i) {
            close(fTomados.back());
            fTomados.pop_back();
        }
    }
    ~DescritoresEsgotados() {
        for (const int descritor : fTomados)
            close(descritor);
        setrlimit(RLIMIT_NOFILE, &fLimite);
    }
    DescritoresEsgotados(const DescritoresEsgotados&) = delete;
    DescritoresEsgotados& operator=(const DescritoresEsgotados&) = delete;

private:
    rlimit fLimite{};
    std::vector<int> fTomados;
};

extern "C" void ignorarSigchld(int) {}

TEST(VigiaDosVisualizadores, CadaFalhaUmAvisoUmDeCadaVez) {
    GravadorDeExibicoes exibicoes;
    VigiaDosVisualizadores vigia;
    for (const char* codigo : {"3", "4", "5"})
        iniciar(vigia, std::string("echo visualizador ") + codigo + " falhou >&2; exit " + codigo);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exibicoes.textos().size() == 3; }, 10000));

    std::vector<std::string> textos = exibicoes.textos();
    std::sort(textos.begin(), textos.end());
    for (int i = 0; i < 3; ++i) {
        const std::string codigo = std::to_string(i + 3);
        EXPECT_EQ(textos[static_cast<std::size_t>(i)],
                  "O relatório não pôde ser aberto: o visualizador de relatórios terminou com o "
                  "código de saída " +
                      codigo + ". O que ele informou por último:\n\nvisualizador " + codigo +
                      " falhou");
    }
    EXPECT_EQ(exibicoes.maisAbertasDeUmaVez(), 1);
    EXPECT_EQ(vigia.vigiados(), 0u);
}

TEST(VigiaDosVisualizadores, SucessoNaoAvisaOQueQuerQueTenhaEscrito) {
    GravadorDeExibicoes exibicoes;
    VigiaDosVisualizadores vigia;
    iniciar(vigia, "echo Picked up JAVA_TOOL_OPTIONS >&2; exit 0");
    iniciar(vigia, "exit 0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.vigiados() == 0; }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(exibicoes.textos().empty());
}

// A viewer that fails while another message is open: its warning comes after that one closes.
TEST(VigiaDosVisualizadores, AvisoEsperaAMensagemAberta) {
    VigiaDosVisualizadores vigia;
    GravadorDeExibicoes exibicoes([&vigia] {
        // The viewer ends while this message is open, and its watch sees it.
        EXPECT_TRUE(QTest::qWaitFor([&vigia] { return vigia.vigiados() == 0; }, 10000));
        QTest::qWait(50);
    });
    iniciar(vigia, "exit 1");
    Mensagem("Outra mensagem", Informacao);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exibicoes.textos().size() == 2; }, 10000));
    EXPECT_EQ(exibicoes.textos()[0], "Outra mensagem");
    EXPECT_EQ(exibicoes.textos()[1], "O relatório não pôde ser aberto: o visualizador de "
                                     "relatórios terminou com o código de saída 1 e não informou "
                                     "o motivo.");
    EXPECT_EQ(exibicoes.maisAbertasDeUmaVez(), 1);
}

// The exit code whose cause the user was warned of before the launch brings no second warning;
// any other code, or that one where nothing was warned of, does.
TEST(VigiaDosVisualizadores, CodigoJaAvisadoNaoAvisaDeNovo) {
    constexpr int naoEncontrado = plataforma::codigoDeComandoNaoEncontrado;
    struct Caso {
        int codigo;
        std::optional<int> jaAvisado;
    };
    const Caso casos[] = {{naoEncontrado, naoEncontrado}, {1, naoEncontrado}, {naoEncontrado, {}}};
    GravadorDeExibicoes exibicoes;
    VigiaDosVisualizadores vigia;
    for (const Caso& caso : casos)
        vigia.vigiar(
            plataforma::iniciarInterpretadorOculto("/c exit " + std::to_string(caso.codigo)),
            caso.jaAvisado);
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.vigiados() == 0; }, 10000));
    QTest::qWait(50);
    std::vector<std::string> textos = exibicoes.textos();
    std::sort(textos.begin(), textos.end());
    EXPECT_EQ(textos, (std::vector<std::string>{avisoSemMotivo(1), avisoSemMotivo(naoEncontrado)}));
}

#ifndef SEM_DESCRITOR_DO_FIM
// At the limit of open descriptors, as when another thread took the last one, an interpreter
// starts with nothing to tell of its end: no process descriptor, no pipe for SIGCHLD. It is still
// reaped at its end and its failure said. In a process of its own, since the filter stays, which
// ends at once (_exit): the application object of the test program is never taken down there.
TEST(VigiaDosVisualizadores, FimSemDescritorAindaAvisa) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GravadorDeExibicoes exibicoes;
            VigiaDosVisualizadores vigia;
            // The launch asks once whether the system gives process descriptors: asked here.
            iniciar(vigia, "exit 0");
            if (!QTest::qWaitFor([&] { return vigia.vigiados() == 0; }, 10000) ||
                !recusarChamadas({chamadaPidfdOpen}, EMFILE))
                _exit(2);
            std::unique_ptr<plataforma::InterpretadorIniciado> interpretador;
            {
                const DescritoresEsgotados esgotados(2); // only the error output's pipe
                interpretador = plataforma::iniciarInterpretadorOculto("/c exit 3");
            }
            if (interpretador->fim() != plataforma::nenhumAguardavel)
                _exit(3); // not the case this is about
            vigia.vigiar(std::move(interpretador));
            const bool avisado =
                QTest::qWaitFor([&] { return exibicoes.textos().size() == 1; }, 10000) &&
                exibicoes.textos()[0] == avisoSemMotivo(3);
            _exit(avisado && vigia.vigiados() == 0 && semFilhos() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

// A library that puts its own SIGCHLD handler over the launch's and passes nothing on (where the
// ends are told by that signal, without process descriptors): each failure is still said.
TEST(VigiaDosVisualizadores, TratadorDeSigchldSubstituidoAindaAvisa) {
    GravadorDeExibicoes exibicoes;
    VigiaDosVisualizadores vigia;
    iniciar(vigia, "exit 0"); // the launch's handler in place
    ASSERT_TRUE(QTest::qWaitFor([&] { return vigia.vigiados() == 0; }, 10000));
    struct sigaction substituto {};
    substituto.sa_handler = ignorarSigchld;
    substituto.sa_flags = SA_RESTART;
    sigemptyset(&substituto.sa_mask);
    struct sigaction daLancamento {};
    sigaction(SIGCHLD, &substituto, &daLancamento);
    for (const int codigo : {3, 4, 5})
        iniciar(vigia, "exit " + std::to_string(codigo));
    const bool avisados = QTest::qWaitFor([&] { return exibicoes.textos().size() == 3; }, 10000);
    sigaction(SIGCHLD, &daLancamento, nullptr);
    ASSERT_TRUE(avisados) << exibicoes.textos().size() << " warnings of 3";
    std::vector<std::string> textos = exibicoes.textos();
    std::sort(textos.begin(), textos.end());
    EXPECT_EQ(textos,
              (std::vector<std::string>{avisoSemMotivo(3), avisoSemMotivo(4), avisoSemMotivo(5)}));
    EXPECT_TRUE(semFilhos());
}

// The watcher goes (the program ends) while a viewer runs: the viewer is neither ended nor
// waited for.
TEST(VigiaDosVisualizadores, AoSairNaoEsperaNemEncerraOVisualizador) {
    GravadorDeExibicoes exibicoes;
    const auto inicio = std::chrono::steady_clock::now();
    {
        VigiaDosVisualizadores vigia;
        iniciar(vigia, "sleep 2; exit 1");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(1));
    QTest::qWait(50);
    EXPECT_TRUE(exibicoes.textos().empty());
}

} // namespace
