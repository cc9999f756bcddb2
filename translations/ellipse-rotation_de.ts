<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlgorithmPanel</name>
    <message>
        <source>Algorithm</source>
        <translation>Algorithmus</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Abs&amp;pielen</translation>
    </message>
    <message>
        <source>Spee&amp;d:</source>
        <translation>&amp;Tempo:</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Export S&amp;teps…</source>
        <translation>Sch&amp;ritte exportieren…</translation>
    </message>
    <message>
        <source>Algorithm &amp;Steps</source>
        <translation>&amp;Algorithmusschritte</translation>
    </message>
    <message>
        <source> steps/s</source>
        <translation> Schritte/s</translation>
    </message>
    <message>
        <source>Algorithm steps</source>
        <translation>Algorithmusschritte</translation>
    </message>
    <message>
        <source>The midpoint algorithm&apos;s decisions, one row per step</source>
        <translation>Die Entscheidungen des Mittelpunktalgorithmus, eine Zeile je Schritt</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Reveals the outline step by step at the chosen speed</source>
        <translation>Zeigt den Umriss Schritt für Schritt im gewählten Tempo</translation>
    </message>
    <message>
        <source>Previous step</source>
        <translation>Vorheriger Schritt</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>Nächster Schritt</translation>
    </message>
    <message>
        <source>Select the previous row and explain it (Alt+Left); pauses a play</source>
        <translation>Wählt die vorherige Zeile und erklärt sie (Alt+Left); hält das Abspielen an</translation>
    </message>
    <message>
        <source>Select the next row and explain it (Alt+Right); pauses a play</source>
        <translation>Wählt die nächste Zeile und erklärt sie (Alt+Right); hält das Abspielen an</translation>
    </message>
    <message>
        <source>Explanation of the selected row</source>
        <translation>Erklärung der gewählten Zeile</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Sto&amp;pp</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;View &amp;gt; Algorithm Steps&lt;/b&gt; shows the midpoint algorithm&apos;s decisions for the outline: each row is a plotted step k with its region, offset (x, y), decision value p and move. Selecting a row frames that pixel and its three mirrors on the canvas. In the table: &lt;b&gt;Down&lt;/b&gt;/&lt;b&gt;Up&lt;/b&gt; next/previous step, &lt;b&gt;Home&lt;/b&gt;/&lt;b&gt;End&lt;/b&gt; first/last step, &lt;b&gt;Ctrl+1&lt;/b&gt;/&lt;b&gt;Ctrl+2&lt;/b&gt; start of region 1/2. &lt;b&gt;Next&lt;/b&gt; and &lt;b&gt;Previous&lt;/b&gt; (&lt;b&gt;Alt+Right&lt;/b&gt;/&lt;b&gt;Alt+Left&lt;/b&gt;) move one row, header rows included, and pause a play. Below the table the selected row is explained with its numbers: the two candidate pixels (dashed on the canvas, in the upper-right quadrant of the unturned outline), the midpoint tested (a cross), the update of p and the test that ends the region. &lt;b&gt;Play&lt;/b&gt; reveals the outline step by step at the chosen speed; a drag stops it. &lt;b&gt;File &amp;gt; Export Steps…&lt;/b&gt; saves the table as CSV, Markdown (.md) or LaTeX (.tex).&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Ansicht &amp;gt; Algorithmusschritte&lt;/b&gt; zeigt die Entscheidungen des Mittelpunktalgorithmus für den Umriss: Jede Zeile ist ein gezeichneter Schritt k mit seinem Bereich, seinem Versatz (x, y), dem Entscheidungswert p und der Richtung. Die Auswahl einer Zeile rahmt dieses Pixel und seine drei Spiegelbilder auf der Zeichenfläche ein. In der Tabelle: &lt;b&gt;Down&lt;/b&gt;/&lt;b&gt;Up&lt;/b&gt; nächster/vorheriger Schritt, &lt;b&gt;Home&lt;/b&gt;/&lt;b&gt;End&lt;/b&gt; erster/letzter Schritt, &lt;b&gt;Ctrl+1&lt;/b&gt;/&lt;b&gt;Ctrl+2&lt;/b&gt; Beginn von Bereich 1/2. &lt;b&gt;Weiter&lt;/b&gt; und &lt;b&gt;Zurück&lt;/b&gt; (&lt;b&gt;Alt+Right&lt;/b&gt;/&lt;b&gt;Alt+Left&lt;/b&gt;) gehen eine Zeile weiter, Kopfzeilen eingeschlossen, und halten das Abspielen an. Unter der Tabelle wird die gewählte Zeile mit ihren Zahlen erklärt: die beiden Kandidatenpixel (auf der Zeichenfläche gestrichelt, im rechten oberen Quadranten des ungedrehten Umrisses), der geprüfte Mittelpunkt (ein Kreuz), die Aktualisierung von p und der Test, der den Bereich beendet. &lt;b&gt;Abspielen&lt;/b&gt; zeigt den Umriss Schritt für Schritt im gewählten Tempo; Ziehen hält es an. &lt;b&gt;Datei &amp;gt; Schritte exportieren…&lt;/b&gt; speichert die Tabelle als CSV, Markdown (.md) oder LaTeX (.tex).&lt;/p&gt;</translation>
    </message>
    <message>
        <source>(%1, %2) point %3</source>
        <translation>(%1, %2) Punkt %3</translation>
    </message>
    <message>
        <source>Step %1, region %2, offset (%3, %4), p = %5, %6: %7 of %8</source>
        <translation>Schritt %1, Bereich %2, Versatz (%3, %4), p = %5, %6: %7 von %8</translation>
    </message>
    <message>
        <source>Region %1 starts at %2; its first decision tests the midpoint %3.
p is ry²·X² + rx²·Y² − rx²·ry² at that midpoint, as a whole number:
p = %4</source>
        <translation>Bereich %1 beginnt bei %2; seine erste Entscheidung prüft den Mittelpunkt %3.
p ist ry²·X² + rx²·Y² − rx²·ry² an diesem Mittelpunkt, als ganze Zahl:
p = %4</translation>
    </message>
    <message>
        <source>Step %1, region %2: %3 is the last pixel plotted.
%4: the loop stopped. The quadrant is complete; the other three are its mirrors.</source>
        <translation>Schritt %1, Bereich %2: %3 ist das letzte gezeichnete Pixel.
%4: Die Schleife endet. Der Quadrant ist vollständig; die anderen drei sind seine Spiegelbilder.</translation>
    </message>
    <message>
        <source>Step %1, region %2: %3 is plotted; p = %4 chooses the next pixel.</source>
        <translation>Schritt %1, Bereich %2: %3 wird gezeichnet; p = %4 wählt das nächste Pixel.</translation>
    </message>
    <message>
        <source>Candidates: %1 %2 (plotted) and %3 %4 (not plotted); midpoint tested %5.</source>
        <translation>Kandidaten: %1 %2 (gezeichnet) und %3 %4 (nicht gezeichnet); geprüfter Mittelpunkt %5.</translation>
    </message>
    <message>
        <source>On the canvas, upper-right quadrant: %1 %2, %3 %4, midpoint %5.</source>
        <translation>Auf der Zeichenfläche, rechter oberer Quadrant: %1 %2, %3 %4, Mittelpunkt %5.</translation>
    </message>
    <message>
        <source>On the canvas before the turn, upper-right quadrant: %1 %2, %3 %4, midpoint %5.</source>
        <translation>Auf der Zeichenfläche vor der Drehung, rechter oberer Quadrant: %1 %2, %3 %4, Mittelpunkt %5.</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>Update for %1, with x and y of the next pixel: %2</source>
        <translation>Aktualisierung für %1, mit x und y des nächsten Pixels: %2</translation>
    </message>
    <message>
        <source>%1: region 1 goes on.</source>
        <translation>%1: Bereich 1 geht weiter.</translation>
    </message>
    <message>
        <source>%1: region 1 ends; region 2 starts from its own value.</source>
        <translation>%1: Bereich 1 endet; Bereich 2 beginnt mit seinem eigenen Wert.</translation>
    </message>
    <message>
        <source>%1: the loop goes on.</source>
        <translation>%1: Die Schleife geht weiter.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: there is no outline</source>
        <translation>„%1“ kann nicht geschrieben werden: Es gibt keinen Umriss</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the rectangle has no outline</source>
        <translation>„%1“ kann nicht geschrieben werden: Das Rechteck hat keinen Umriss</translation>
    </message>
    <message>
        <source>Export Steps</source>
        <translation>Schritte exportieren</translation>
    </message>
</context>
<context>
    <name>AlgorithmStepsModel</name>
    <message>
        <source>Region %1: p = %2
%3</source>
        <translation>Bereich %1: p = %2
%3</translation>
    </message>
    <message>
        <source>end</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>k</source>
        <translation>k</translation>
    </message>
    <message>
        <source>region</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>y</source>
        <translation>y</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>move</source>
        <translation>Richtung</translation>
    </message>
</context>
<context>
    <name>AnglePlot</name>
    <message>
        <source>Largest |d|</source>
        <translation>Größtes |d|</translation>
    </message>
    <message>
        <source>Mean |d|</source>
        <translation>Mittleres |d|</translation>
    </message>
    <message>
        <source>RMS of d</source>
        <translation>Quadratisches Mittel von d</translation>
    </message>
    <message>
        <source>Breaks</source>
        <translation>Lücken</translation>
    </message>
    <message>
        <source>Extra occurrences</source>
        <translation>Zusätzliche Vorkommen</translation>
    </message>
    <message>
        <source>Measure plotted against the angle</source>
        <translation>Gegen den Winkel aufgetragenes Maß</translation>
    </message>
    <message>
        <source>Click to turn the outline to that angle</source>
        <translation>Klicken dreht den Umriss auf diesen Winkel</translation>
    </message>
    <message>
        <source>Plot of the measure against the angle</source>
        <translation>Diagramm des Maßes über dem Winkel</translation>
    </message>
    <message>
        <source>Angle (degrees)</source>
        <translation>Winkel (Grad)</translation>
    </message>
    <message>
        <source>Turned pixels</source>
        <translation>Gedrehte Pixel</translation>
    </message>
    <message>
        <source>Traced curve</source>
        <translation>Verfolgte Kurve</translation>
    </message>
</context>
<context>
    <name>AtomicFileWriter</name>
    <message>
        <source>It is a named pipe, not a regular file</source>
        <translation>Es ist eine benannte Pipe, keine reguläre Datei</translation>
    </message>
    <message>
        <source>It is a device, not a regular file</source>
        <translation>Es ist ein Gerät, keine reguläre Datei</translation>
    </message>
    <message>
        <source>It is a socket, not a regular file</source>
        <translation>Es ist ein Socket, keine reguläre Datei</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <translation>Es ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>No file name given</source>
        <translation>Kein Dateiname angegeben</translation>
    </message>
    <message>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <source>The file is not open</source>
        <translation>Die Datei ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The content stopped before it was complete</source>
        <translation>Der Inhalt brach ab, bevor er vollständig war</translation>
    </message>
</context>
<context>
    <name>ExportFileDialogs</name>
    <message>
        <source>CSV, one x,y line per point (*.csv)</source>
        <translation>CSV, eine Zeile x,y je Punkt (*.csv)</translation>
    </message>
    <message>
        <source>JSON with the rectangle, step and angle (*.json)</source>
        <translation>JSON mit Rechteck, Schrittweite und Winkel (*.json)</translation>
    </message>
    <message>
        <source>SVG drawing of the outline (*.svg)</source>
        <translation>SVG-Zeichnung des Umrisses (*.svg)</translation>
    </message>
    <message>
        <source>CSV, one k,region,x,y,p,move line per step (*.csv)</source>
        <translation>CSV, eine Zeile k,region,x,y,p,move je Schritt (*.csv)</translation>
    </message>
    <message>
        <source>Markdown table (*.md)</source>
        <translation>Markdown-Tabelle (*.md)</translation>
    </message>
    <message>
        <source>LaTeX tabular (*.tex)</source>
        <translation>LaTeX-Tabelle (*.tex)</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 Punkt</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 Punkte</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Export Points</source>
        <translation>Punkte exportieren</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>Punkte:</translation>
    </message>
    <message>
        <source>The points shown (%1)</source>
        <translation>Die angezeigten Punkte (%1)</translation>
    </message>
    <message>
        <source>Every rasterized point (%1)</source>
        <translation>Jeder gerasterte Punkt (%1)</translation>
    </message>
    <message>
        <source>Export Steps</source>
        <translation>Schritte exportieren</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>PNG image (*.png)</source>
        <translation>PNG-Bild (*.png)</translation>
    </message>
    <message>
        <source>Save View Image</source>
        <translation>Ansichtsbild speichern</translation>
    </message>
    <message>
        <source>S&amp;cale:</source>
        <translation>&amp;Maßstab:</translation>
    </message>
    <message>
        <source>1x (the screen&apos;s resolution)</source>
        <translation>1x (die Auflösung des Bildschirms)</translation>
    </message>
    <message>
        <source>2x (twice the screen&apos;s resolution)</source>
        <translation>2x (die doppelte Auflösung des Bildschirms)</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Ellipse rotation</source>
        <translation>Ellipse rotation</translation>
    </message>
    <message>
        <source>Canvas</source>
        <translation>Zeichenfläche</translation>
    </message>
    <message>
        <source>The canvas at the current zoom: drag a rectangle to draw the ellipse inscribed in it; the rulers, from 800%, give its pixel coordinates</source>
        <translation>Die Zeichenfläche im aktuellen Zoom: Ziehen Sie ein Rechteck auf, um die ihm einbeschriebene Ellipse zu zeichnen; die Lineale geben ab 800% ihre Pixelkoordinaten an</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Resolution (decimation step)</source>
        <translation>Auflösung (Schrittweite der Ausdünnung)</translation>
    </message>
    <message>
        <source>Shows every N-th rasterized point of the outline, from 1 to 30</source>
        <translation>Zeigt jeden N-ten gerasterten Punkt des Umrisses, von 1 bis 30</translation>
    </message>
    <message>
        <source>Rotation angle</source>
        <translation>Drehwinkel</translation>
    </message>
    <message>
        <source>Turns the outline counter-clockwise about the rectangle&apos;s centre, from 0 to 180 degrees</source>
        <translation>Dreht den Umriss gegen den Uhrzeigersinn um den Mittelpunkt des Rechtecks, von 0 bis 180 Grad</translation>
    </message>
    <message>
        <source>angle = 0</source>
        <translation>Winkel = 0</translation>
    </message>
    <message>
        <source>Exact an&amp;gle</source>
        <translation>&amp;Winkel genau</translation>
    </message>
</context>
<context>
    <name>GuardedApplication</name>
    <message>
        <source>Ellipse rotation</source>
        <translation>Ellipse rotation</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Kein Speicher mehr frei.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>OutlineExporter</name>
    <message>
        <source>&amp;Export Points…</source>
        <translation>Punkte &amp;exportieren…</translation>
    </message>
    <message>
        <source>&amp;Save Image…</source>
        <translation>Bild &amp;speichern…</translation>
    </message>
    <message>
        <source>Copy &amp;Points</source>
        <translation>&amp;Punkte kopieren</translation>
    </message>
    <message>
        <source>&amp;Copy Image</source>
        <translation>&amp;Bild kopieren</translation>
    </message>
    <message>
        <source>Save &amp;View Image…</source>
        <translation>&amp;Ansichtsbild speichern…</translation>
    </message>
    <message>
        <source>Copy &amp;View Image</source>
        <translation>&amp;Ansichtsbild kopieren</translation>
    </message>
    <message>
        <source>Export Points</source>
        <translation>Punkte exportieren</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the image cannot be encoded as PNG</source>
        <translation>„%1“ kann nicht geschrieben werden: Das Bild lässt sich nicht als PNG kodieren</translation>
    </message>
    <message>
        <source>Save View Image</source>
        <translation>Ansichtsbild speichern</translation>
    </message>
</context>
<context>
    <name>PixelReport</name>
    <message>
        <source>point %1 of %2</source>
        <translation>Punkt %1 von %2</translation>
    </message>
    <message>
        <source>points %1 of %2</source>
        <translation>Punkte %1 von %2</translation>
    </message>
    <message>
        <source>vertex %1 of %2</source>
        <translation>Eckpunkt %1 von %2</translation>
    </message>
    <message>
        <source>vertices %1 of %2</source>
        <translation>Eckpunkte %1 von %2</translation>
    </message>
    <message>
        <source>step %1, p = %2</source>
        <translation>Schritt %1, p = %2</translation>
    </message>
    <message>
        <source>d = %1 px</source>
        <translation>d = %1 px</translation>
    </message>
</context>
<context>
    <name>QualityLayer</name>
    <message>
        <source>x%1</source>
        <translation>x%1</translation>
    </message>
    <message>
        <source>%1+ px</source>
        <translation>%1+ px</translation>
    </message>
</context>
<context>
    <name>QualityPanel</name>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>&amp;Quality</source>
        <translation>&amp;Qualität</translation>
    </message>
    <message>
        <source>Points:</source>
        <translation>Punkte:</translation>
    </message>
    <message>
        <source>Distinct pixels:</source>
        <translation>Verschiedene Pixel:</translation>
    </message>
    <message>
        <source>Breaks:</source>
        <translation>Lücken:</translation>
    </message>
    <message>
        <source>Repeated:</source>
        <translation>Wiederholt:</translation>
    </message>
    <message>
        <source>Largest |d|:</source>
        <translation>Größtes |d|:</translation>
    </message>
    <message>
        <source>Mean |d|:</source>
        <translation>Mittleres |d|:</translation>
    </message>
    <message>
        <source>RMS of d:</source>
        <translation>Quadr. Mittel von d:</translation>
    </message>
    <message>
        <source>Mean d (bias):</source>
        <translation>Mittleres d (Verzerrung):</translation>
    </message>
    <message>
        <source>Mean offset:</source>
        <translation>Mittlerer Versatz:</translation>
    </message>
    <message>
        <source>Turn the pixels (classic)</source>
        <translation>Pixel drehen (klassisch)</translation>
    </message>
    <message>
        <source>Trace the turned curve</source>
        <translation>Gedrehte Kurve verfolgen</translation>
    </message>
    <message>
        <source>The classic method rasterizes the unturned ellipse and turns each pixel; the other traces the turned curve itself, each pixel within half a pixel of it</source>
        <translation>Das klassische Verfahren rastert die ungedrehte Ellipse und dreht jedes Pixel; das andere verfolgt die gedrehte Kurve selbst, jedes Pixel höchstens ein halbes Pixel von ihr entfernt</translation>
    </message>
    <message>
        <source>Up (classic)</source>
        <translation>Aufrunden (klassisch)</translation>
    </message>
    <message>
        <source>To nearest</source>
        <translation>Zum nächsten Wert</translation>
    </message>
    <message>
        <source>As dragged (classic)</source>
        <translation>Wie gezogen (klassisch)</translation>
    </message>
    <message>
        <source>Normalised</source>
        <translation>Normalisiert</translation>
    </message>
    <message>
        <source>Twice (classic)</source>
        <translation>Doppelt (klassisch)</translation>
    </message>
    <message>
        <source>Once</source>
        <translation>Einfach</translation>
    </message>
    <message>
        <source>Carried on (classic)</source>
        <translation>Fortgeführt (klassisch)</translation>
    </message>
    <message>
        <source>From the first point</source>
        <translation>Ab dem ersten Punkt</translation>
    </message>
    <message>
        <source>&amp;Method:</source>
        <translation>&amp;Verfahren:</translation>
    </message>
    <message>
        <source>&amp;Rounding of the turn:</source>
        <translation>&amp;Rundung der Drehung:</translation>
    </message>
    <message>
        <source>Recta&amp;ngle:</source>
        <translation>Re&amp;chteck:</translation>
    </message>
    <message>
        <source>A&amp;xis points:</source>
        <translation>Achsenpun&amp;kte:</translation>
    </message>
    <message>
        <source>&amp;Thinning phase:</source>
        <translation>Phase der A&amp;usdünnung:</translation>
    </message>
    <message>
        <source>measuring…</source>
        <translation>wird gemessen…</translation>
    </message>
    <message>
        <source>none (8-connected)</source>
        <translation>keine (8-zusammenhängend)</translation>
    </message>
    <message>
        <source>%1, largest jump %2</source>
        <translation>%1, größter Sprung %2</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>%1 pixels, %2 extra</source>
        <translation>%1 Pixel, %2 zusätzlich</translation>
    </message>
    <message>
        <source>%1 px</source>
        <translation>%1 px</translation>
    </message>
    <message>
        <source>x %1, y %2 px</source>
        <translation>x %1, y %2 px</translation>
    </message>
    <message>
        <source>&amp;Shade cells by distance</source>
        <translation>Zellen nach Ab&amp;stand einfärben</translation>
    </message>
    <message>
        <source>Mark &amp;breaks and repeats</source>
        <translation>&amp;Lücken und Wiederholungen markieren</translation>
    </message>
    <message>
        <source>Compare &amp;with the other method</source>
        <translation>Mit dem anderen Verfahren ver&amp;gleichen</translation>
    </message>
    <message>
        <source>From 800%, fills each pixel by its distance from the true curve</source>
        <translation>Füllt ab 800 % jedes Pixel nach seinem Abstand von der wahren Kurve</translation>
    </message>
    <message>
        <source>Marks each gap between consecutive points, and counts each pixel stored more than once</source>
        <translation>Markiert jede Lücke zwischen aufeinanderfolgenden Punkten und zählt jedes mehrfach gespeicherte Pixel</translation>
    </message>
    <message>
        <source>From 800%, frames the other method&apos;s pixels inside the cells and highlights the pixels where the two methods differ</source>
        <translation>Rahmt ab 800 % die Pixel des anderen Verfahrens in den Zellen ein und hebt die Pixel hervor, in denen sich die beiden Verfahren unterscheiden</translation>
    </message>
    <message>
        <source>Shade cells by distance</source>
        <translation>Zellen nach Abstand einfärben</translation>
    </message>
    <message>
        <source>Mark breaks and repeats</source>
        <translation>Lücken und Wiederholungen markieren</translation>
    </message>
    <message>
        <source>Compare with the other method</source>
        <translation>Mit dem anderen Verfahren vergleichen</translation>
    </message>
    <message>
        <source>Quality measures and switches</source>
        <translation>Qualitätsmaße und Schalter</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>The session has no &quot;%1&quot;%2.</source>
        <translation>Der Sitzung fehlt &quot;%1&quot;%2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot;%2 is not true or false.</source>
        <translation>&quot;%1&quot;%2 ist weder true noch false.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number.</source>
        <translation>&quot;%1&quot; ist keine Zahl.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number.</source>
        <translation>&quot;%1&quot; ist keine ganze Zahl.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, outside %3 to %4.</source>
        <translation>&quot;%1&quot; ist %2, außerhalb von %3 bis %4.</translation>
    </message>
    <message>
        <source> in &quot;options&quot;</source>
        <translation> in &quot;options&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; in &quot;options&quot; is not one of its names.</source>
        <translation>&quot;%1&quot; in &quot;options&quot; ist keiner der zulässigen Namen.</translation>
    </message>
    <message>
        <source>The file is not an ellipse-rotation session.</source>
        <translation>Die Datei ist keine ellipse-rotation-Sitzung.</translation>
    </message>
    <message>
        <source>The session was written by a newer version of the program (session version %1; this one reads version %2).</source>
        <translation>Die Sitzung wurde von einer neueren Version des Programms geschrieben (Sitzungsversion %1; diese liest Version %2).</translation>
    </message>
    <message>
        <source>&quot;rect&quot; is not null or four numbers [left, top, right, bottom].</source>
        <translation>&quot;rect&quot; ist weder null noch vier Zahlen [left, top, right, bottom].</translation>
    </message>
    <message>
        <source>&quot;options&quot; is not an object.</source>
        <translation>&quot;options&quot; ist kein Objekt.</translation>
    </message>
    <message>
        <source>&quot;toggles&quot; is not an object.</source>
        <translation>&quot;toggles&quot; ist kein Objekt.</translation>
    </message>
    <message>
        <source> in &quot;toggles&quot;</source>
        <translation> in &quot;toggles&quot;</translation>
    </message>
    <message>
        <source>The file is not valid JSON (%1 at byte %2); it may be cut short.</source>
        <translation>Die Datei ist kein gültiges JSON (%1 bei Byte %2); vielleicht ist sie abgeschnitten.</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot; kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than a session file can be (%2 bytes).</source>
        <translation>&quot;%1&quot; ist größer, als eine Sitzungsdatei sein kann (%2 Bytes).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2</source>
        <translation>&quot;%1&quot; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>The rectangle has no width (left and right are equal).</source>
        <translation>Das Rechteck hat keine Breite (left und right sind gleich).</translation>
    </message>
    <message>
        <source>The rectangle has no height (top and bottom are equal).</source>
        <translation>Das Rechteck hat keine Höhe (top und bottom sind gleich).</translation>
    </message>
    <message>
        <source>A radius of the rectangle is above %1, which is not rasterized.</source>
        <translation>Ein Radius des Rechtecks liegt über %1 und wird nicht gerastert.</translation>
    </message>
    <message>
        <source>The rectangle&apos;s outline would reach past the coordinate range (-2147483648 to 2147483647).</source>
        <translation>Der Umriss des Rechtecks würde über den Koordinatenbereich (-2147483648 bis 2147483647) hinausreichen.</translation>
    </message>
    <message>
        <source>The rectangle is refused.</source>
        <translation>Das Rechteck wird abgelehnt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a regular file.</source>
        <translation>&quot;%1&quot; ist keine gewöhnliche Datei.</translation>
    </message>
</context>
<context>
    <name>SetRectangleDialog</name>
    <message>
        <source>&amp;Corners, as dragged</source>
        <translation>&amp;Ecken, wie gezogen</translation>
    </message>
    <message>
        <source>Centre and &amp;radii</source>
        <translation>&amp;Mittelpunkt und Radien</translation>
    </message>
    <message>
        <source>Set Rectangle</source>
        <translation>Rechteck festlegen</translation>
    </message>
    <message>
        <source>&amp;Left:</source>
        <translation>&amp;Links:</translation>
    </message>
    <message>
        <source>&amp;Top:</source>
        <translation>&amp;Oben:</translation>
    </message>
    <message>
        <source>Ri&amp;ght:</source>
        <translation>&amp;Rechts:</translation>
    </message>
    <message>
        <source>&amp;Bottom:</source>
        <translation>&amp;Unten:</translation>
    </message>
    <message>
        <source>Centre x</source>
        <translation>Mittelpunkt x</translation>
    </message>
    <message>
        <source>Centre y</source>
        <translation>Mittelpunkt y</translation>
    </message>
    <message>
        <source>Radius x</source>
        <translation>Radius x</translation>
    </message>
    <message>
        <source>Radius y</source>
        <translation>Radius y</translation>
    </message>
    <message>
        <source>Centre &amp;x:</source>
        <translation>Mittelpunkt &amp;x:</translation>
    </message>
    <message>
        <source>Centre &amp;y:</source>
        <translation>Mittelpunkt &amp;y:</translation>
    </message>
    <message>
        <source>Radius x (&amp;a):</source>
        <translation>Radius x (&amp;a):</translation>
    </message>
    <message>
        <source>Radius y (&amp;b):</source>
        <translation>Radius y (&amp;b):</translation>
    </message>
    <message>
        <source>Why the rectangle is refused</source>
        <translation>Warum das Rechteck abgelehnt wird</translation>
    </message>
    <message>
        <source>The rectangle reaches past the coordinate range (−2147483648 to 2147483647).</source>
        <translation>Das Rechteck reicht über den Koordinatenbereich hinaus (−2147483648 bis 2147483647).</translation>
    </message>
    <message>
        <source>Left and Right are equal: the rectangle has no width.</source>
        <translation>Links und Rechts sind gleich: Das Rechteck hat keine Breite.</translation>
    </message>
    <message>
        <source>Radius x is 0: the rectangle has no width.</source>
        <translation>Radius x ist 0: Das Rechteck hat keine Breite.</translation>
    </message>
    <message>
        <source>Top and Bottom are equal: the rectangle has no height.</source>
        <translation>Oben und Unten sind gleich: Das Rechteck hat keine Höhe.</translation>
    </message>
    <message>
        <source>Radius y is 0: the rectangle has no height.</source>
        <translation>Radius y ist 0: Das Rechteck hat keine Höhe.</translation>
    </message>
    <message>
        <source>A radius above %1 is not rasterized.</source>
        <translation>Ein Radius über %1 wird nicht gerastert.</translation>
    </message>
    <message>
        <source>The outline would reach past the coordinate range (−2147483648 to 2147483647).</source>
        <translation>Der Umriss würde über den Koordinatenbereich hinausreichen (−2147483648 bis 2147483647).</translation>
    </message>
</context>
<context>
    <name>StatusReadouts</name>
    <message>
        <source>Cursor position</source>
        <translation>Zeigerposition</translation>
    </message>
    <message>
        <source>The bitmap pixel under the pointer</source>
        <translation>Das Bitmap-Pixel unter dem Mauszeiger</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>The dragged rectangle&apos;s corners and its signed size</source>
        <translation>Die Ecken des gezogenen Rechtecks und seine vorzeichenbehaftete Größe</translation>
    </message>
    <message>
        <source>Centre and radii</source>
        <translation>Mittelpunkt und Radien</translation>
    </message>
    <message>
        <source>The centre and radii the rasterizer uses</source>
        <translation>Mittelpunkt und Radien, mit denen gerastert wird</translation>
    </message>
    <message>
        <source>Point counts</source>
        <translation>Punktanzahlen</translation>
    </message>
    <message>
        <source>The rasterized points and the points shown</source>
        <translation>Die gerasterten und die angezeigten Punkte</translation>
    </message>
    <message>
        <source>Angle</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>Selected step</source>
        <translation>Gewählter Schritt</translation>
    </message>
    <message>
        <source>The step selected in the Algorithm panel and its pixels</source>
        <translation>Der im Algorithmus-Bereich gewählte Schritt und seine Pixel</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>x %1, y %2</source>
        <translation>x %1, y %2</translation>
    </message>
    <message>
        <source>centre %1, %2  radii %3, %4</source>
        <translation>Mittelpunkt %1, %2  Radien %3, %4</translation>
    </message>
    <message>
        <source>%1 points, %2 shown</source>
        <translation>%1 Punkte, %2 angezeigt</translation>
    </message>
    <message>
        <source>Under the pointer</source>
        <translation>Unter dem Zeiger</translation>
    </message>
    <message>
        <source>From 800%, the outline&apos;s points under the pointer, their step and distance</source>
        <translation>Ab 800 % die Punkte des Umrisses unter dem Zeiger, ihr Schritt und ihr Abstand</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>&amp;Actual Size (100%)</source>
        <translation>&amp;Originalgröße (100%)</translation>
    </message>
    <message>
        <source>&amp;Fit Canvas</source>
        <translation>Zeichenfläche &amp;einpassen</translation>
    </message>
    <message>
        <source>&amp;Pixel View</source>
        <translation>&amp;Pixelansicht</translation>
    </message>
    <message>
        <source>I&amp;deal Ellipse</source>
        <translation>&amp;Ideale Ellipse</translation>
    </message>
    <message>
        <source>&amp;How to use</source>
        <translation>&amp;Anleitung</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Exact angle in degrees</source>
        <translation>Genauer Winkel in Grad</translation>
    </message>
    <message>
        <source>Turns the outline by a fractional angle; the track bar shows the nearest whole degree</source>
        <translation>Dreht den Umriss um einen gebrochenen Winkel; der Schieberegler zeigt den nächsten ganzen Grad</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Ellipse rotation&lt;/b&gt;%1&lt;/p&gt;&lt;p&gt;Rasterizes the ellipse inscribed in a dragged rectangle with the integer midpoint algorithm, thins and turns it, and shows the raster pixel by pixel.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Ellipse rotation&lt;/b&gt;%1&lt;/p&gt;&lt;p&gt;Rastert die einem gezogenen Rechteck einbeschriebene Ellipse mit dem ganzzahligen Mittelpunktalgorithmus, dünnt sie aus, dreht sie und zeigt das Raster Pixel für Pixel.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;br&gt;Version %1</source>
        <translation>&lt;br&gt;Version %1</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Set Rec&amp;tangle…</source>
        <translation>Rechteck &amp;festlegen…</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Examp&amp;les</source>
        <translation>Be&amp;ispiele</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>How to use</source>
        <translation>Anleitung</translation>
    </message>
    <message>
        <source>About Ellipse rotation</source>
        <translation>Über Ellipse rotation</translation>
    </message>
    <message>
        <source>&amp;Textbook ellipse, radii 8 and 6 (0, 0, 16, 12)</source>
        <translation>&amp;Lehrbuch-Ellipse, Radien 8 und 6 (0, 0, 16, 12)</translation>
    </message>
    <message>
        <source>&amp;Circle, radius 100 (100, 100, 300, 300)</source>
        <translation>&amp;Kreis, Radius 100 (100, 100, 300, 300)</translation>
    </message>
    <message>
        <source>Very &amp;flat ellipse, radii 250 and 2 (100, 300, 600, 304)</source>
        <translation>Sehr &amp;flache Ellipse, Radien 250 und 2 (100, 300, 600, 304)</translation>
    </message>
    <message>
        <source>&amp;Region 2 starting at ¼, truncated to 0 (0, 0, 12, 10)</source>
        <translation>&amp;Bereich 2 beginnt bei ¼, abgeschnitten auf 0 (0, 0, 12, 10)</translation>
    </message>
    <message>
        <source>&amp;Large radii, 20000 and 10000: the top arc (−19600, 100, 20400, 20100)</source>
        <translation>&amp;Große Radien, 20000 und 10000: der obere Bogen (−19600, 100, 20400, 20100)</translation>
    </message>
    <message>
        <source>angle = %1</source>
        <translation>Winkel = %1</translation>
    </message>
    <message>
        <source>&amp;Open Session…</source>
        <translation>Sitzung ö&amp;ffnen…</translation>
    </message>
    <message>
        <source>Save Sessio&amp;n…</source>
        <translation>Sitzung spei&amp;chern…</translation>
    </message>
    <message>
        <source>Ellipse rotation sessions (*.ellipse-session)</source>
        <translation>Ellipse-rotation-Sitzungen (*.ellipse-session)</translation>
    </message>
    <message>
        <source>Open Session</source>
        <translation>Sitzung öffnen</translation>
    </message>
    <message>
        <source>Save Session</source>
        <translation>Sitzung speichern</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Drag&lt;/b&gt; over the canvas to span a rectangle; the ellipse inscribed in it is rasterized and shown as a red outline through every N-th point.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Resolution&lt;/b&gt; sets N; &lt;b&gt;Rotation angle&lt;/b&gt; turns the outline about the rectangle&apos;s centre.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Escape&lt;/b&gt; cancels a drag and brings back the outline shown before it. &lt;b&gt;Ctrl+Z&lt;/b&gt; and &lt;b&gt;Ctrl+Shift+Z&lt;/b&gt; undo and redo the outlines shown.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Zoom&lt;/b&gt; with the mouse wheel or Ctrl&amp;nbsp;+ / Ctrl&amp;nbsp;−, Ctrl&amp;nbsp;0 for 100%. Hold &lt;b&gt;Space&lt;/b&gt; and drag to pan.&lt;/p&gt;&lt;p&gt;From 800% the &lt;b&gt;pixel view&lt;/b&gt; shows every rasterized pixel as a blue cell, the outline&apos;s points as dots and a pixel grid. &lt;b&gt;Ideal Ellipse&lt;/b&gt; draws the true curve in dark teal. The status bar shows the cursor, the rectangle, centre, radii, point counts, angle and zoom.&lt;/p&gt;&lt;p&gt;&lt;b&gt;File&amp;nbsp;&amp;gt; Export Points&lt;/b&gt; writes the outline as CSV, JSON or SVG, &lt;b&gt;Save Image&lt;/b&gt; the canvas as a PNG; &lt;b&gt;Edit&lt;/b&gt; copies the points as CSV text or the image.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Ziehen&lt;/b&gt; Sie über die Zeichenfläche, um ein Rechteck aufzuspannen; die ihm einbeschriebene Ellipse wird gerastert und als roter Umriss durch jeden N-ten Punkt gezeigt.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Auflösung&lt;/b&gt; legt N fest; &lt;b&gt;Drehwinkel&lt;/b&gt; dreht den Umriss um den Mittelpunkt des Rechtecks.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Escape&lt;/b&gt; bricht das Ziehen ab und bringt den vorher gezeigten Umriss zurück. &lt;b&gt;Ctrl+Z&lt;/b&gt; und &lt;b&gt;Ctrl+Shift+Z&lt;/b&gt; machen die gezeigten Umrisse rückgängig und stellen sie wieder her.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Zoomen&lt;/b&gt; mit dem Mausrad oder Ctrl&amp;nbsp;+ / Ctrl&amp;nbsp;−, Ctrl&amp;nbsp;0 für 100%. &lt;b&gt;Leertaste&lt;/b&gt; halten und ziehen verschiebt die Ansicht.&lt;/p&gt;&lt;p&gt;Ab 800% zeigt die &lt;b&gt;Pixelansicht&lt;/b&gt; jedes gerasterte Pixel als blaue Zelle, die Punkte des Umrisses als Punkte und ein Pixelraster. &lt;b&gt;Ideale Ellipse&lt;/b&gt; zeichnet die wahre Kurve in Dunkeltürkis. Die Statusleiste zeigt Zeiger, Rechteck, Mittelpunkt, Radien, Punktanzahlen, Winkel und Zoom.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Datei&amp;nbsp;&amp;gt; Punkte exportieren&lt;/b&gt; schreibt den Umriss als CSV, JSON oder SVG, &lt;b&gt;Bild speichern&lt;/b&gt; die Zeichenfläche als PNG; &lt;b&gt;Bearbeiten&lt;/b&gt; kopiert die Punkte als CSV-Text oder das Bild.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Edit&amp;nbsp;&amp;gt; Set Rectangle&lt;/b&gt; (Ctrl+R) types a rectangle in, by its corners or by a centre and radii; &lt;b&gt;Exact angle&lt;/b&gt; turns by fractional degrees; the &lt;b&gt;Examples&lt;/b&gt; menu opens cases that teach something. At 800% and more the status bar names the points under the pointer.&lt;/p&gt;&lt;p&gt;&lt;b&gt;View&amp;nbsp;&amp;gt; Quality&lt;/b&gt; measures how far the turned pixels stray from the true curve, switches to the directly traced turned curve, marks breaks and repeats, compares both methods and plots a measure against the angle.&lt;/p&gt;&lt;p&gt;&lt;b&gt;File&amp;nbsp;&amp;gt; Save Session&lt;/b&gt; (Ctrl+S) and &lt;b&gt;Open Session&lt;/b&gt; (Ctrl+O) keep the rectangle, step, angle, zoom, options and views in a file; &lt;b&gt;Save View Image&lt;/b&gt; writes the view as it looks, for slides.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Bearbeiten&amp;nbsp;&amp;gt; Rechteck festlegen&lt;/b&gt; (Ctrl+R) nimmt ein Rechteck als Eingabe, über seine Ecken oder über Mittelpunkt und Radien; &lt;b&gt;Winkel genau&lt;/b&gt; dreht um Grad mit Nachkommastellen; das Menü &lt;b&gt;Beispiele&lt;/b&gt; öffnet lehrreiche Fälle. Ab 800% nennt die Statusleiste die Punkte unter dem Zeiger.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Ansicht&amp;nbsp;&amp;gt; Qualität&lt;/b&gt; misst, wie weit die gedrehten Pixel von der wahren Kurve abweichen, wechselt zur direkt verfolgten gedrehten Kurve, markiert Lücken und Wiederholungen, vergleicht beide Verfahren und zeichnet ein Maß über dem Winkel.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Datei&amp;nbsp;&amp;gt; Sitzung speichern&lt;/b&gt; (Ctrl+S) und &lt;b&gt;Sitzung öffnen&lt;/b&gt; (Ctrl+O) halten Rechteck, Schrittweite, Winkel, Zoom, Optionen und Ansichten in einer Datei fest; &lt;b&gt;Ansichtsbild speichern&lt;/b&gt; schreibt die Ansicht, wie sie aussieht, für Folien.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>VectorImageView</name>
    <message>
        <source>Zoom %1%</source>
        <translation>Zoom %1%</translation>
    </message>
</context>
<context>
    <name>ViewMenuActions</name>
    <message>
        <source>Zoom &amp;to Outline</source>
        <translation>Auf &amp;Umriss zoomen</translation>
    </message>
    <message>
        <source>&amp;Rulers</source>
        <translation>&amp;Lineale</translation>
    </message>
    <message>
        <source>F&amp;ull Screen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>&amp;Larger Text</source>
        <translation>Größerer &amp;Text</translation>
    </message>
</context>
<context>
    <name>WindowCommandLine</name>
    <message>
        <source>Opens with the outline of this rectangle, made as a drag from its left, top to its right, bottom makes it.</source>
        <translation>Öffnet mit dem Umriss dieses Rechtecks, so wie ihn ein Ziehen von links oben (left, top) nach rechts unten (right, bottom) erzeugt.</translation>
    </message>
    <message>
        <source>The outline&apos;s step, every N-th point (1 to 30; the step field&apos;s when not given).</source>
        <translation>Die Schrittweite des Umrisses, jeder N-te Punkt (1 bis 30; ohne Angabe die des Schrittweitenfelds).</translation>
    </message>
    <message>
        <source>Turns the outline by this angle in degrees (0 to 180, fractional too).</source>
        <translation>Dreht den Umriss um diesen Winkel in Grad (0 bis 180, auch mit Nachkommastellen).</translation>
    </message>
    <message>
        <source>Zooms the view to this rung of the zoom ladder, centred on the outline: a factor (8, 0.5, 1/16) or a percentage (800%).</source>
        <translation>Zoomt die Ansicht auf diese Stufe der Zoomleiter, zentriert auf den Umriss: ein Faktor (8, 0.5, 1/16) oder ein Prozentwert (800%).</translation>
    </message>
    <message>
        <source>A session file (.ellipse-session) to open.</source>
        <translation>Eine zu öffnende Sitzungsdatei (.ellipse-session).</translation>
    </message>
    <message>
        <source>Unexpected argument: %1 (one session file at most)</source>
        <translation>Unerwartetes Argument: %1 (höchstens eine Sitzungsdatei)</translation>
    </message>
    <message>
        <source>--%1 needs --rect</source>
        <translation>--%1 braucht --rect</translation>
    </message>
    <message>
        <source>Give either --rect or a session file, not both</source>
        <translation>Entweder --rect oder eine Sitzungsdatei angeben, nicht beides</translation>
    </message>
    <message>
        <source>--rect %1 is not four whole numbers L,T,R,B</source>
        <translation>--rect %1 sind nicht vier ganze Zahlen L,T,R,B</translation>
    </message>
    <message>
        <source>--rect %1: %2</source>
        <translation>--rect %1: %2</translation>
    </message>
    <message>
        <source>--step %1 is not a whole number from %2 to %3</source>
        <translation>--step %1 ist keine ganze Zahl von %2 bis %3</translation>
    </message>
    <message>
        <source>--angle %1 is not a number of degrees from 0 to 180</source>
        <translation>--angle %1 ist keine Gradzahl von 0 bis 180</translation>
    </message>
    <message>
        <source>--zoom %1 is not a rung of the zoom ladder (1/16 to 32, such as 8, 0.5, 1/16 or 800%)</source>
        <translation>--zoom %1 ist keine Stufe der Zoomleiter (1/16 bis 32, etwa 8, 0.5, 1/16 oder 800%)</translation>
    </message>
</context>
</TS>
