// The decimal separator that the tool takes from the user's regional
// settings on Windows: the decimal symbol a user sets in the control panel,
// which Windows keeps as sDecimal under HKCU\Control Panel\International
// and a program reads when it starts. The setting is the user's, so these
// tests run alone (RUN_SERIAL).

#include "run_process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tervalo::test::runCalc;

std::string results(std::string_view drop, std::string_view velocity)
{
    return "Pad tlaka [mbar]: " + std::string(drop)
        + "\nBrzina strujanja na nazivnom promjeru [m/s]: " + std::string(velocity) + "\n";
}

// Sets the user's decimal symbol for the test's lifetime, then puts back
// what was there.
class DecimalSymbolSetting {
public:
    explicit DecimalSymbolSetting(const wchar_t* symbol)
    {
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &m_key);
        wchar_t old[16] = {};
        DWORD size = sizeof old;
        if (RegQueryValueExW(m_key, L"sDecimal", nullptr, nullptr, reinterpret_cast<BYTE*>(old), &size)
            == ERROR_SUCCESS)
            m_old = old;
        set(symbol);
    }
    DecimalSymbolSetting(const DecimalSymbolSetting&) = delete;
    DecimalSymbolSetting& operator=(const DecimalSymbolSetting&) = delete;
    ~DecimalSymbolSetting()
    {
        if (m_old)
            set(m_old->c_str());
        else
            RegDeleteValueW(m_key, L"sDecimal");
        RegCloseKey(m_key);
    }

private:
    void set(const wchar_t* symbol)
    {
        RegSetValueExW(m_key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(symbol),
            static_cast<DWORD>((wcslen(symbol) + 1) * sizeof(wchar_t)));
    }

    HKEY m_key = nullptr;
    std::optional<std::wstring> m_old;
};

TEST(RegionalSeparator, SymbolsOfTheUsersSettings)
{
    struct Case {
        const wchar_t* setting;
        std::string pressure;
        std::string drop;
        std::string velocity;
    };
    const Case cases[] = {
        { L".", "2.0", "8.569", "6.249" },
        { L",", "2,0", "8,569", "6,249" },
        // A symbol beyond the ANSI code page, in UTF-8 on the way out.
        { L"\u066B", "2\u066B0", "8\u066B569", "6\u066B249" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressure);
        const DecimalSymbolSetting setting(c.setting);
        const auto result = runCalc({ "straight", "DN50", "Zrak", "100", c.pressure, "15" });
        EXPECT_EQ(result.out, results(c.drop, c.velocity));
        EXPECT_EQ(tervalo::test::withoutModelLine(result.err), "");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(RegionalSeparator, ExplicitSeparatorOverridesTheSettings)
{
    const DecimalSymbolSetting setting(L",");
    const auto result = runCalc({ "--decimal-separator", ".", "straight", "DN50", "Zrak", "100", "2.0", "15" });
    EXPECT_EQ(result.out, results("8.569", "6.249"));
}

} // namespace
