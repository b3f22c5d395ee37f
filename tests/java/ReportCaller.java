// Runs Report as a Java application does: ProcessBuilder, each bracketed
// parameter one argument, values with blanks, quotes and non-ASCII text.
// Checks the exit code, the empty standard output and the HTML written.
//
// java ReportCaller BIN_DIR SOURCE_DIR DATABASE WORK_DIR
import static java.nio.file.StandardCopyOption.REPLACE_EXISTING;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class ReportCaller {
  private static int failures = 0;

  private record Run(int exitCode, String out, String err) {}

  private record Customer(String name, String city) {}

  public static void main(String[] args) throws Exception {
    final Path bin = Path.of(args[0]);
    final Path source = Path.of(args[1]);
    final Path database = Path.of(args[2]);
    final Path work = Path.of(args[3]);
    // Java hands arguments and file names to the system in the locale's
    // encoding: without a UTF-8 locale every non-ASCII character is lost.
    if (!"UTF-8".equalsIgnoreCase(System.getProperty("sun.jnu.encoding"))) {
      System.err.println("FAILED: the JVM does not pass arguments as UTF-8; run it in a UTF-8 locale (LC_ALL=C.UTF-8)");
      System.exit(1);
    }

    final Path folder = work.resolve("Berichte für Jörg");
    Files.createDirectories(folder);
    final Path report =
        Files.copy(source.resolve("examples/orders.json"), folder.resolve("Aufträge.json"), REPLACE_EXISTING);
    final Path data = Files.copy(database, folder.resolve("Bestellungen 2024.db"), REPLACE_EXISTING);
    final Path html = folder.resolve("Ergebnis für Jörg.html");
    Files.deleteIfExists(html);

    final String nameStart = "Zoë \"Ö\" <b> & Ω";
    final Run run = runReport(bin, List.of(
        "Report[" + report + "]",
        "datasource[" + data + "]",
        "where[{c.city} = \"München\" or {c.name} = 'Ørsted \"Nordic\" Supplies']",
        "Parm1[2023,6,1]", "Parm2[0]", "Parm3[False]", "Parm4[00:00:00]", "Parm5[" + nameStart + "]",
        "Output[toHTML]",
        "FileName[" + html + "]"));
    check("the report run ends with exit code 0", run.exitCode() == 0);
    check("nothing on standard output", run.out().isEmpty());
    check("no error on standard error: " + run.err(), !run.err().contains("Fehler"));
    check("the HTML file is written", Files.isRegularFile(html));
    if (Files.isRegularFile(html)) checkHtml(Files.readString(html, StandardCharsets.UTF_8), source, nameStart);

    // A condition the formula language refuses: an error, still exit code 0,
    // and no HTML file.
    Files.deleteIfExists(html);
    final Run refused = runReport(bin, List.of(
        "Report[" + report + "]", "datasource[" + data + "]", "where[{c.name} = \"Müller]",
        "Output[toHTML]", "FileName[" + html + "]"));
    check("a refused condition ends with exit code 0", refused.exitCode() == 0);
    check("a refused condition: nothing on standard output", refused.out().isEmpty());
    check("a refused condition: the error on standard error", refused.err().contains("Fehler"));
    check("a refused condition: no HTML file", !Files.exists(html));

    if (failures > 0) {
      System.err.println(failures + " check(s) failed");
      System.exit(1);
    }
    System.err.println("all checks passed");
  }

  private static void checkHtml(String html, Path source, String nameStart) throws IOException {
    check("the date parameter is in the title", html.contains("<TITLE>Orders since 2023-06-01</TITLE>"));
    check("the string parameter is intact and escaped",
        html.contains("Customers whose name starts with &#34;" + escaped(nameStart) + "&#34;"));

    // The rows of the main table, by order number: the customer's cell.
    final Map<Integer, String> rows = new TreeMap<>();
    final Matcher row = Pattern.compile("<TR><TD[^>]*>(\\d+)</TD><TD>([^<]*)</TD>((?:<TD[^>]*>[^<]*</TD>){7})</TR>")
        .matcher(html);
    while (row.find()) rows.put(Integer.valueOf(row.group(1)), row.group(2));

    final String sql = Files.readString(source.resolve("examples/orders.sql"), StandardCharsets.UTF_8);
    final Map<Integer, Customer> customers = new TreeMap<>();
    final Matcher c = Pattern.compile("INSERT INTO customers VALUES \\((\\d+), '((?:[^']|'')*)', '((?:[^']|'')*)'")
        .matcher(sql);
    while (c.find())
      customers.put(Integer.valueOf(c.group(1)),
          new Customer(c.group(2).replace("''", "'"), c.group(3).replace("''", "'")));
    final Map<Integer, String> expected = new TreeMap<>();
    final Matcher o = Pattern.compile("INSERT INTO orders VALUES \\((\\d+), (\\d+),").matcher(sql);
    while (o.find()) {
      final Customer customer = customers.get(Integer.valueOf(o.group(2)));
      if (customer.city().equals("München") || customer.name().equals("Ørsted \"Nordic\" Supplies"))
        expected.put(Integer.valueOf(o.group(1)), escaped(customer.name()));
    }
    check("the sample data has orders for the condition", expected.size() >= 2);
    check("the rows are the orders the condition selects: " + new TreeSet<>(rows.keySet()),
        rows.keySet().equals(expected.keySet()));
    for (Map.Entry<Integer, String> e : expected.entrySet())
      check("order " + e.getKey() + " names its customer " + e.getValue(), e.getValue().equals(rows.get(e.getKey())));
  }

  private static String escaped(String text) {
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&#34;");
  }

  private static Run runReport(Path bin, List<String> parameters) throws Exception {
    final List<String> command = new ArrayList<>();
    command.add(bin.resolve("Report").toString());
    command.addAll(parameters);
    final ProcessBuilder builder = new ProcessBuilder(command);
    // No desktop: the program runs unattended and writes its dialogs to
    // standard error.
    for (String name : List.of("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")) builder.environment().remove(name);
    builder.redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")));
    final Process process = builder.start();
    final CompletableFuture<String> out = CompletableFuture.supplyAsync(() -> read(process.getInputStream()));
    final CompletableFuture<String> err = CompletableFuture.supplyAsync(() -> read(process.getErrorStream()));
    if (!process.waitFor(120, TimeUnit.SECONDS)) {
      process.destroyForcibly();
      check("Report ends by itself", false);
    }
    return new Run(process.waitFor(), out.get(), err.get());
  }

  private static String read(InputStream stream) {
    try (stream) {
      final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
      stream.transferTo(bytes);
      return bytes.toString(StandardCharsets.UTF_8);
    } catch (IOException e) {
      return "(unreadable: " + e + ")";
    }
  }

  private static void check(String what, boolean ok) {
    System.err.println((ok ? "ok: " : "FAILED: ") + what);
    if (!ok) ++failures;
  }
}
