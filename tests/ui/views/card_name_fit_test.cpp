#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <memory>
#include <string>
#include <vector>

#include "model/card/card_catalogue.h"
#include "model/match/player_state.h"
#include "screen_fixture/screen_fixture.h"
#include "services/asset_bundle.h"
#include "services/card_loader_service.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/hand/hand_area_widget.h"
#include "ui/views/card_detail_dialog.h"
#include "ui/views/game_card_preview.h"
#include "ui/views/info_panel/info_panel_widget.h"

namespace veyra {
namespace {

// Every card the game ships, read once.
const CardCatalogue& nameFitCatalogue() {
    static const CardCatalogue catalogue = readCardCatalogue(AssetBundle::game());
    return catalogue;
}

const QSize kNameFitScreens[] = {QSize(1280, 720), QSize(1920, 1080)};

// When VEYRA_NAME_FIT_PICTURES names a folder, a picture of `widget` for a
// person to look at, for the names on two lines that were cut.
void nameFitPicture(QWidget* widget, QSize screen, const std::string& what, const std::string& name) {
    const QString folder = qEnvironmentVariable("VEYRA_NAME_FIT_PICTURES");
    if (folder.isEmpty()) return;
    for (const char* shown : {"Jack of Diamonds", "Hexblade Duelist", "Star-Woven Charm", "Hungering Shadow Blade"}) {
        if (name != shown) continue;
        const QString file = QStringLiteral("%1/%2_%3x%4_%5.png")
                                 .arg(folder, QString::fromStdString(what))
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(QString::fromStdString(name).replace(QLatin1Char(' '), QLatin1Char('_')));
        EXPECT_TRUE(widget->grab().save(file)) << file.toStdString();
    }
}

// Where a label draws its text: laid out in its contents as the label lays it
// out, so a text taller or wider than its room reaches past the rect.
QRect nameFitTextBox(const QLabel& label) {
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetrics(label.font()).boundingRect(label.contentsRect(), flags, label.text());
}

// The label showing exactly `text` under `root`, or null.
QLabel* nameFitLabel(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(root)) return label;
    return nullptr;
}

// The card's name stands whole inside its label, and the label inside the
// widget that holds it: nothing of the name is cut or drawn over its
// neighbours.
void expectNameWithin(QLabel* name) {
    ASSERT_NE(name, nullptr);
    const QRect text = nameFitTextBox(*name);
    EXPECT_TRUE(name->rect().contains(text)) << "the text takes " << text.width() << " x " << text.height() << " at "
                                             << text.y() << ", the label is " << name->width() << " x "
                                             << name->height();
    QWidget* holder = name->parentWidget();
    EXPECT_TRUE(holder->rect().contains(name->geometry()))
        << "the label lies at " << name->y() << ".." << name->geometry().bottom() << ", its holder is "
        << holder->height() << " high";
}

// The match screen at a screen size, with one card at a time in the
// person's hand, chosen, so the detail panel shows it.
struct NameFitBody {
    explicit NameFitBody(QSize screen) {
        f.c().onPreBattleIntroComplete();
        ScreenFixture::processEvents();
        f.setPhase(GamePhase::mainPhase);
        body = std::make_unique<UnifiedGameScreenBody>(f.c(), nullptr, &f.settings);
        body->resize(screen);
        body->show();
        ScreenFixture::processEvents();
    }
    void choose(const CardPtr& card) {
        f.game().playerState(Player::player1).hand = {card};
        f.selection().selectCard(0);
        f.notify();
        ScreenFixture::processEvents();
    }
    QWidget* panel() const { return body->region(BodyRegion::detailPanel)->content(); }
    QWidget* handCard() const { return body->findChild<QWidget*>("handCard_0"); }

    ScreenFixture f;
    std::unique_ptr<UnifiedGameScreenBody> body;
};

TEST(CardNameFit, EveryNameStandsWholeInTheDetailPanelAndOnTheHandsFace) {
    ASSERT_GT(nameFitCatalogue().size(), 100u);
    for (const QSize screen : kNameFitScreens) {
        NameFitBody rig(screen);
        for (const CardPtr& card : nameFitCatalogue().all()) {
            SCOPED_TRACE(std::to_string(screen.width()) + " wide: " + card->name);
            rig.choose(card);
            expectNameWithin(nameFitLabel(rig.panel(), QString::fromStdString(card->name)));
            nameFitPicture(rig.body.get(), screen, "body", card->name);

            // The face paints the name on at most two lines, broken only
            // between words or after a hyphen, with no ellipsis for a lost
            // part. A castle is placed from the set-up panel and a token is
            // made on the board: neither stands in a hand.
            if (card->isToken() || (card->stats && card->stats->isCastle)) continue;
            QWidget* face = rig.handCard();
            ASSERT_NE(face, nullptr);
            QString shown;
            for (const QString& line : cardFaceNameLines(*card, face->width(), face->height()))
                shown += (shown.isEmpty() || shown.endsWith(QLatin1Char('-')) ? QString() : QStringLiteral(" ")) + line;
            EXPECT_EQ(shown.toStdString(), card->name) << face->width() << " x " << face->height();
        }
    }
}

TEST(CardNameFit, EveryNameStandsWholeInTheCardDialog) {
    for (const QSize screen : kNameFitScreens) {
        QWidget window;
        window.resize(screen);
        window.show();
        for (const CardPtr& card : nameFitCatalogue().all()) {
            SCOPED_TRACE(std::to_string(screen.width()) + " wide: " + card->name);
            ModalLayer* layer = CardDetailDialog::show(&window, card, true, false, {}, {}, true, true);
            ASSERT_NE(layer, nullptr);
            QApplication::processEvents();
            expectNameWithin(layer->findChild<QLabel*>("cardDetailName"));
            nameFitPicture(&window, screen, "dialog", card->name);
            layer->dismiss();
            settle();
        }
    }
}

}  // namespace
}  // namespace veyra
