// HTTP GET for the game's native HTTP client on Android: the client's worker thread calls get()
// over JNI and waits for it, one request at a time. Only java.net, so the desktop JVM runs it too.
package jp.korvane.tollmere;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.SocketTimeoutException;
import java.net.URL;
import java.net.URLConnection;
import java.util.Locale;

public final class Http {
    private Http() {}

    // What came back: a status and a body, or an error (then body is null, and code the status
    // if one had come, else 0).
    public static final class Response {
        public final int code;
        public final byte[] body;
        public final String error;

        Response(int code, byte[] body, String error) {
            this.code = code;
            this.body = body;
            this.error = error;
        }
    }

    private static final Object lock = new Object();
    private static HttpURLConnection current; // the request under way, for cancel()

    // One GET of an http(s) URL, redirects not followed: connecting takes at most connectMillis,
    // the whole request about totalMillis (each read waits at most what is left), and a body
    // larger than maxBytes is a failure.
    public static Response get(String url, int connectMillis, int totalMillis, int maxBytes) {
        String lower = url.toLowerCase(Locale.ROOT);
        if (!lower.startsWith("http://") && !lower.startsWith("https://")) {
            return failure("unsupported URL scheme");
        }
        final long deadline = System.nanoTime() + totalMillis * 1_000_000L;
        HttpURLConnection c = null;
        try {
            URLConnection opened = new URL(url).openConnection();
            if (!(opened instanceof HttpURLConnection)) return failure("unsupported URL scheme");
            c = (HttpURLConnection) opened;
            synchronized (lock) {
                current = c;
            }
            c.setInstanceFollowRedirects(false);
            c.setUseCaches(false);
            c.setConnectTimeout(connectMillis);
            c.setReadTimeout(left(deadline));
            int code = c.getResponseCode();
            if (code < 0) return failure("no HTTP response");
            if (c.getContentLengthLong() > maxBytes) return failure(code, "body over limit");
            InputStream in = code >= 400 ? c.getErrorStream() : c.getInputStream();
            ByteArrayOutputStream body = new ByteArrayOutputStream();
            if (in != null) {
                try {
                    byte[] buffer = new byte[16 * 1024];
                    for (int n; (n = in.read(buffer)) >= 0; ) {
                        if (body.size() + n > maxBytes) return failure(code, "body over limit");
                        body.write(buffer, 0, n);
                        c.setReadTimeout(left(deadline));
                    }
                } finally {
                    in.close();
                }
            }
            return new Response(code, body.toByteArray(), null);
        } catch (SocketTimeoutException e) {
            return failure("timed out");
        } catch (IOException | RuntimeException e) {
            return failure(e.toString());
        } finally {
            synchronized (lock) {
                if (current == c) current = null;
            }
            if (c != null) c.disconnect();
        }
    }

    // Cuts the request under way short (the client is stopping); any thread.
    public static void cancel() {
        HttpURLConnection c;
        synchronized (lock) {
            c = current;
        }
        if (c != null) c.disconnect();
    }

    private static int left(long deadline) throws SocketTimeoutException {
        long millis = (deadline - System.nanoTime()) / 1_000_000L;
        if (millis <= 0) throw new SocketTimeoutException("whole request");
        return (int) Math.min(millis, Integer.MAX_VALUE);
    }

    private static Response failure(String why) {
        return failure(0, why);
    }

    private static Response failure(int code, String why) {
        return new Response(code, null, why);
    }
}
