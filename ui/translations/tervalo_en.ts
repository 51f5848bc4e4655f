<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="hr">
<context>
    <name>FilterPage</name>
    <message>
        <source>Nazivni promjer:</source>
        <translation>Nominal size:</translation>
    </message>
    <message>
        <source>Medij:</source>
        <translation>Gas:</translation>
    </message>
    <message>
        <source>Volumenski protok:</source>
        <translation>Volume flow:</translation>
    </message>
    <message>
        <source>Apsolutni radni tlak (Tlak okoliša + pretlak)</source>
        <translation>Absolute working pressure (ambient pressure + gauge pressure)</translation>
    </message>
    <message>
        <source>Apsolutni radni tlak:</source>
        <translation>Absolute pressure:</translation>
    </message>
    <message>
        <source>bar, Apsolutni radni tlak (Tlak okoliša + pretlak)</source>
        <translation>bar, absolute working pressure (ambient pressure + gauge pressure)</translation>
    </message>
    <message>
        <source>Temperatura medija:</source>
        <translation>Gas temperature:</translation>
    </message>
    <message>
        <source>Pad tlaka [mbar]:</source>
        <translation>Drop Δp [mbar]:</translation>
    </message>
    <message>
        <source>Brzina strujanja na nazivnom promjeru [m/s]:</source>
        <translation>Flow velocity at the nominal bore [m/s]:</translation>
    </message>
    <message>
        <source>Izračunaj</source>
        <translation>Calculate</translation>
    </message>
</context>
<context>
    <name>FilterTable</name>
    <message>
        <source>Filtar TRV ravni</source>
        <translation>TRV straight filter</translation>
    </message>
    <message>
        <source>Filtar MOLK kutni</source>
        <translation>MOLK angled filter</translation>
    </message>
</context>
<context>
    <name>MediumTable</name>
    <message>
        <source>Zrak</source>
        <translation>Air</translation>
    </message>
    <message>
        <source>Zemni plin</source>
        <translation>Natural gas</translation>
    </message>
    <message>
        <source>Metan</source>
        <translation>Methane</translation>
    </message>
    <message>
        <source>Propan</source>
        <translation>Propane</translation>
    </message>
    <message>
        <source>Butan</source>
        <translation>Butane</translation>
    </message>
</context>
<context>
    <name>WindowTexts</name>
    <message>
        <source>Odaberite nazivni promjer</source>
        <translation>Choose a nominal size</translation>
    </message>
    <message>
        <source>Odaberite medij</source>
        <translation>Choose a gas</translation>
    </message>
    <message>
        <source>Niste definirali sve potrebne parametre za izračun.</source>
        <translation>You have not given all the values the calculation needs.</translation>
    </message>
</context>
</TS>
