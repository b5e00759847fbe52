// Pictures of the administration windows for looking at their layout: written into the folder
// that scripts/pictures names.
#include "AdminWindowsFixture.h"

#include "app/TFDaneFirmy.h"
#include "app/TFDzialy.h"
#include "app/TFKasy.h"
#include "app/TFOpisy.h"
#include "app/TFUzytkownicy.h"
#include "app/TFZmHasla.h"

#include "PictureFolder.h"

#include <QDir>

namespace kzp::test {
namespace {

// Grabs each administration window into the picture folder after filling the fund table with two
// funds, so the funds window has rows to show.
class TFAdminScreenshots : public AdminWindowsFixture {
protected:
    void SetUp() override
    {
        // The folder is read before the base setup, so a run without KZP_SCREENSHOT_DIR throws
        // before any of that setup happens.
        folder = pictureFolder();
        AdminWindowsFixture::SetUp();
        store::Cursor& k = dm->TKasy;
        // The two funds differ only in name, type and entry fee; every other field is the same for
        // both.
        const struct {
            const char* name;
            const char* type;
            double fee;
        } funds[] = {{"Kasa Zapomogowo-Pożyczkowa", "K", 10}, {"Zakładowy Fundusz Mieszkaniowy", "M", 0}};
        for (const auto& f : funds) {
            k.insert();
            k.setValue("NazwaKasy", QString::fromUtf8(f.name));
            k.setValue("RodzajKasy", QString::fromLatin1(f.type));
            k.setValue("KwotaWpisowe", f.fee);
            k.setValue("KwotaSkladka", 25.5);
            k.setValue("Procent", 2.0);
            k.setValue("KodWpisowe", "401");
            k.setValue("KodSkladka", "402");
            k.setValue("KodRata", "403");
            k.setValue("KiedyInnaRata", 1);
            k.setValue("Uzupelniajace", 0);
            k.setValue("SciezkaPlac", "/dane/place");
            k.setValue("DataZamkniecia", QDate(2003, 4, 30));
            k.post();
        }
        // Puts the fund cursor back on its first row after the inserts.
        k.first();
        dialogs.clear();
    }

    // EXPECT_TRUE marks a failed save without stopping the remaining pictures, and the window is
    // hidden again after its grab.
    void shoot(QWidget& w, const char* name)
    {
        showAndWait(w);
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QLatin1String(name) + QStringLiteral(".png"))));
        w.hide();
    }

    QString folder;
};

// Each window lives in its own block, so it is destroyed before the next one is built.
TEST_F(TFAdminScreenshots, Windows)
{
    { TFKasy w(*ctx); shoot(w, "TFKasy"); }
    { TFUzytkownicy w(*ctx); shoot(w, "TFUzytkownicy"); }
    { TFZmHasla w(*ctx); shoot(w, "TFZmHasla"); }
    {
        TFZmHasla w(*ctx);
        // The second picture of the password window is taken after setForced(true) and saved under
        // its own name.
        w.setForced(true);
        shoot(w, "TFZmHasla_poczatkowe");
    }
    { TFDaneFirmy w(*ctx); shoot(w, "TFDaneFirmy"); }
    { TFDzialy w(*ctx); shoot(w, "TFDzialy"); }
    {
        TFOpisy w(*ctx);
        shoot(w, "TFOpisy");
        // cancelChanges is called on the descriptions window before it goes out of scope.
        w.cancelChanges();
    }
}

} // namespace
} // namespace kzp::test
