// The program's accessibility event filter between Qt and the platform's bridge (AT-SPI, UI
// Automation): what reaches the bridge, and what the widgets' accessible interfaces look like
// after it. The bridge here is one of the test's own, loaded as Qt loads bridges from plugins.

#include "app/LeitoresDeTela.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What the bridge received: each event's type and object.
std::vector<std::pair<QAccessible::Event, QObject*>>& recebidos() {
    static std::vector<std::pair<QAccessible::Event, QObject*>> eventos;
    return eventos;
}

class PonteQueAnota : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* evento) override {
        recebidos().emplace_back(evento->type(), evento->object());
    }
};

} // namespace

class PluginDaPonteQueAnota : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "ponte_que_anota.json")
public:
    QAccessibleBridge* create(const QString&) override { return new PonteQueAnota; }
};

Q_IMPORT_PLUGIN(PluginDaPonteQueAnota)

namespace {

// Qt leaves the bridges it loaded to the platform to delete, which the headless one never does.
class FimDasPontes : public ::testing::Environment {
public:
    void TearDown() override {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->cleanup();
    }
};
const ::testing::Environment* const fimDasPontes =
    ::testing::AddGlobalTestEnvironment(new FimDasPontes);

} // namespace

namespace {

// Accessibility on, as a screen reader turns it on, with the program's filter installed; the
// bridge's record starts empty.
class LeitoresDeTela : public ::testing::Test {
protected:
    LeitoresDeTela() {
        registrarInterfacesParaLeitoresDeTela();
        plataforma()->setActive(true);
        recebidos().clear();
    }
    ~LeitoresDeTela() override { plataforma()->setActive(false); }

    static QPlatformAccessibility* plataforma() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    // How many times the bridge received the event `tipo` about `objeto`.
    static long recebido(QAccessible::Event tipo, QObject* objeto) {
        return std::count(recebidos().begin(), recebidos().end(), std::pair(tipo, objeto));
    }
};

// The interface of the row header named `nome`, found (and so cached by the table) among the
// table's children.
QAccessibleInterface* cabecalhoDaLinha(QAccessibleInterface& tabela, const QString& nome) {
    for (int i = 0; i < tabela.childCount(); ++i) {
        QAccessibleInterface* filho = tabela.child(i);
        if (filho != nullptr && filho->role() == QAccessible::RowHeader &&
            filho->text(QAccessible::Name) == nome)
            return filho;
    }
    return nullptr;
}

// A table caches the interfaces of its cells and headers, and moves them along as rows come and
// go; moved twice, a cached row header would name another row, or be deleted while in use.
TEST_F(LeitoresDeTela, LinhasDeUmaTabelaMudamUmaVez) {
    struct Caso {
        const char* nome;
        void (*mudar)(QStandardItemModel&);
    };
    const Caso casos[] = {
        {"linha inserida antes", [](QStandardItemModel& modelo) { modelo.insertRow(0); }},
        {"linha removida antes", [](QStandardItemModel& modelo) { modelo.removeRow(0); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStandardItemModel modelo(3, 1);
        modelo.setVerticalHeaderLabels({"A", "B", "C"});
        QTableView vista;
        vista.setModel(&modelo);
        QAccessibleInterface* tabela = QAccessible::queryAccessibleInterface(&vista);
        ASSERT_NE(tabela, nullptr);
        QAccessibleInterface* cabecalho = cabecalhoDaLinha(*tabela, "B");
        ASSERT_NE(cabecalho, nullptr);
        const QAccessible::Id id = QAccessible::uniqueId(cabecalho);

        caso.mudar(modelo);
        ASSERT_EQ(QAccessible::accessibleInterface(id), cabecalho);
        EXPECT_EQ(cabecalho->text(QAccessible::Name).toStdString(), "B");
        EXPECT_EQ(cabecalhoDaLinha(*tabela, "B"), cabecalho);
    }
}

// Each event reaches the bridge once, but the text selection of an editable combo's text box,
// which the box makes and clears on its own as the focus comes and goes.
TEST_F(LeitoresDeTela, CadaEventoChegaUmaVezMenosORuido) {
    QComboBox combo;
    combo.setEditable(true);
    recebidos().clear();
    QAccessibleEvent nome(&combo, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nome);
    QAccessibleTextSelectionEvent selecao(combo.lineEdit(), 0, 0);
    QAccessible::updateAccessibility(&selecao);
    QAccessibleTextCursorEvent cursor(combo.lineEdit(), 0);
    QAccessible::updateAccessibility(&cursor);
    QTableView vista;
    QAccessibleTableModelChangeEvent modelo(&vista, QAccessibleTableModelChangeEvent::DataChanged);
    QAccessible::updateAccessibility(&modelo);

    EXPECT_EQ(recebido(QAccessible::NameChanged, &combo), 1);
    EXPECT_EQ(recebido(QAccessible::TextSelectionChanged, combo.lineEdit()), 0);
    EXPECT_EQ(recebido(QAccessible::TextCaretMoved, combo.lineEdit()), 1);
    EXPECT_EQ(recebido(QAccessible::TableModelChanged, &vista), 1);
}

} // namespace

#include "teste_leitores_de_tela.moc"
