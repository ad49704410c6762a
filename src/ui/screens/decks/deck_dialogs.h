#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/sql_access.h"
#include "ui/kit/layers/modal_layer.h"

class QLineEdit;
class QVBoxLayout;

namespace veyra {

// The deck builder's yes-or-no questions: the kit's confirm over the window
// of `parent`, named "confirmDialog" with "confirmOkButton" and
// "confirmCancelButton". A dismissal answers no.
ModalLayer* askDeckConfirm(QWidget* parent, const QString& title, const QString& text, const QString& cancelText,
                           const QString& okText, bool okIsDanger, std::function<void(bool)> callback);

// How long ago a deck was saved: "Just now" under a minute (the future
// included), then "5m ago", "2h ago", "3d ago", and from 7 days on the date
// as month/day/year. Counts are cut toward zero. None, or a text that is not
// a local ISO-8601 date-time, gives "Unknown".
std::string formatDate(const std::optional<std::string>& text, std::int64_t nowMicros);

// The box of the save dialog: the deck's name, taken trimmed by "Save" or
// Enter; a blank name keeps the dialog open.
class SaveDeckDialog : public ModalBox {
    Q_OBJECT
public:
    explicit SaveDeckDialog(const QString& initialName, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return field_; }

Q_SIGNALS:
    void named(const QString& name);
    void cancelled();

private:
    void submit();

    QLineEdit* field_;
};

// Opens the save dialog over `parent`'s window; answers the trimmed name, or
// none when it was cancelled or dismissed.
ModalLayer* openSaveDeckDialog(QWidget* parent, const QString& initialName,
                               std::function<void(std::optional<std::string>)> callback);

// The box of the load dialog over its own copy of the stored rows: a click on
// a row picks that deck; its delete button asks first, then runs the delete
// action, and removes the row only when that worked.
class LoadDeckDialog : public ModalBox {
    Q_OBJECT
public:
    // Answers whether the stored deck was deleted.
    using DeleteAction = std::function<bool(const std::string& name)>;

    LoadDeckDialog(std::vector<SqlRow> decks, DeleteAction deleteAction, std::int64_t nowMicros,
                   QWidget* parent = nullptr);
    const std::vector<SqlRow>& decks() const { return decks_; }

Q_SIGNALS:
    void picked(const QString& name);
    void cancelled();
    // Every row is gone: the dialog closes with no result.
    void emptied();
    // The delete action answered no.
    void deleteFailed(const QString& name);

private:
    void rebuildRows();
    void confirmDelete(const std::string& name);

    std::vector<SqlRow> decks_;
    DeleteAction deleteAction_;
    std::int64_t nowMicros_;
    QWidget* rowsHost_;
    QVBoxLayout* rows_;
};

// Opens the load dialog over `parent`'s window; answers the picked deck's
// name, or none. `onDeleteFailed` hears of each failed deletion, with the
// dialog's layer (still open) to tell it on.
ModalLayer* openLoadDeckDialog(QWidget* parent, std::vector<SqlRow> decks, LoadDeckDialog::DeleteAction deleteAction,
                               std::int64_t nowMicros,
                               std::function<void(ModalLayer* layer, const std::string& name)> onDeleteFailed,
                               std::function<void(std::optional<std::string>)> callback);

}  // namespace veyra
