#pragma once

#include "CMasterDataView.h"

class CGoodsService;
class QFrame;
class QLabel;

// The materials (物料信息) by category, with the picture of the current material below the tree.
class CBaseGoods : public CMasterDataView
{
    Q_OBJECT
public:
    explicit CBaseGoods(const CFormContext &context, QWidget *parent = nullptr);
    // nullptr (the user told) without an open book.
    static CMyFormView *create(const CFormContext &context);

    QFrame *pictureBox() const { return m_picture; }
    // Says in the box that the stored picture cannot be decoded; hidden otherwise.
    QLabel *pictureNote() const { return m_note; }
    void showPicture(int row); // the picture of the row's material; none clears the box

protected:
    void runSheet(const QString &mode, const QString &id) override;
    void rowShown(int row) override { showPicture(row); }

private:
    CGoodsService &goods() const;

    QFrame *m_picture = nullptr;
    QLabel *m_note = nullptr;
};
