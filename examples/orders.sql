-- The sample database of the examples: customers, their orders with their
-- lines, and the products ordered. Dates are text in ISO form.

CREATE TABLE customers (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  city TEXT NOT NULL,
  country TEXT NOT NULL,
  vip INTEGER NOT NULL,
  customer_since TEXT NOT NULL
);

CREATE TABLE products (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  category TEXT NOT NULL,
  unit_price REAL NOT NULL
);

CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer_id INTEGER NOT NULL REFERENCES customers (id),
  order_date TEXT NOT NULL,
  shipped_at TEXT,
  pickup_time TEXT NOT NULL,
  total REAL NOT NULL,
  paid INTEGER NOT NULL,
  note TEXT
);

CREATE TABLE order_lines (
  order_id INTEGER NOT NULL REFERENCES orders (id),
  line_no INTEGER NOT NULL,
  product_id INTEGER NOT NULL REFERENCES products (id),
  quantity INTEGER NOT NULL,
  price REAL NOT NULL,
  PRIMARY KEY (order_id, line_no)
);

BEGIN;
INSERT INTO customers VALUES (1, 'Anna Schmidt', 'Berlin', 'Germany', 1, '2019-03-12');
INSERT INTO customers VALUES (2, 'Müller & Söhne GmbH', 'München', 'Germany', 1, '2018-11-02');
INSERT INTO customers VALUES (3, 'Café <Zürich>', 'Zürich', 'Switzerland', 0, '2021-06-30');
INSERT INTO customers VALUES (4, 'Łódź Trading', 'Łódź', 'Poland', 0, '2020-01-15');
INSERT INTO customers VALUES (5, 'Ørsted "Nordic" Supplies', 'København', 'Denmark', 1, '2017-09-09');
INSERT INTO customers VALUES (6, '東京商事', '東京', 'Japan', 0, '2022-04-01');
INSERT INTO customers VALUES (7, 'Bob''s Bikes', 'Leeds', 'United Kingdom', 0, '2023-02-20');
INSERT INTO customers VALUES (8, 'Élodie Fournier', 'Lyon', 'France', 1, '2016-12-24');
INSERT INTO customers VALUES (9, 'Smith, Jones & Co.', 'Dublin', 'Ireland', 0, '2021-10-05');
INSERT INTO customers VALUES (10, 'Çelik Yapı A.Ş.', 'İstanbul', 'Türkiye', 0, '2024-01-08');
INSERT INTO products VALUES (1, 'Widget', 'Parts', 2.5);
INSERT INTO products VALUES (2, 'Gadget <deluxe>', 'Parts', 19.99);
INSERT INTO products VALUES (3, 'Gizmo & Co. kit', 'Kits', 49.0);
INSERT INTO products VALUES (4, 'Sprocket', 'Parts', 0.75);
INSERT INTO products VALUES (5, 'Überkabel 2 m', 'Cables', 7.2);
INSERT INTO products VALUES (6, '"Silent" fan', 'Cooling', 14.3);
INSERT INTO products VALUES (7, 'Thermal paste 5 g', 'Cooling', 3.95);
INSERT INTO products VALUES (8, 'Screws (100)', 'Parts', 4.1);
INSERT INTO orders VALUES (101, 1, '2023-01-01', '2023-01-03 08:00:00', '07:00:00', 0.75, 1, NULL);
INSERT INTO orders VALUES (102, 2, '2023-06-12', '2023-06-14 09:13:29', '08:15:00', 26.7, 0, 'Deliver to "back door"');
INSERT INTO orders VALUES (103, 3, '2023-11-23', '2023-11-25 10:26:58', '09:30:00', 60.65, 1, 'Ring twice & wait');
INSERT INTO orders VALUES (104, 4, '2023-04-06', NULL, '10:45:00', 179.33, 1, 'Fragile <glass>');
INSERT INTO orders VALUES (105, 5, '2023-09-17', '2023-09-19 12:52:56', '11:00:00', 20.5, 1, 'Rush order');
INSERT INTO orders VALUES (106, 6, '2023-02-28', '2023-02-28 13:05:25', '12:15:00', 16.5, 0, NULL);
INSERT INTO orders VALUES (107, 7, '2023-07-11', '2023-07-13 14:18:54', '13:30:00', 172.83, 1, 'Zustellung nach 18 Uhr');
INSERT INTO orders VALUES (108, 8, '2023-12-22', '2023-12-24 15:31:23', '14:45:00', 489.3, 1, NULL);
INSERT INTO orders VALUES (109, 9, '2023-05-05', '2023-05-07 16:44:52', '15:00:00', 6.75, 1, '請求書を同封');
INSERT INTO orders VALUES (110, 10, '2023-10-16', '2023-10-18 17:57:21', '16:15:00', 11.3, 0, 'Call before delivery');
INSERT INTO orders VALUES (111, 1, '2023-03-27', NULL, '17:30:00', 39.1, 1, NULL);
INSERT INTO orders VALUES (112, 2, '2023-08-10', '2023-08-12 09:23:19', '18:45:00', 199.1, 1, 'Deliver to "back door"');
INSERT INTO orders VALUES (113, 3, '2023-01-21', '2023-01-23 10:36:48', '07:00:00', 16.4, 1, 'Ring twice & wait');
INSERT INTO orders VALUES (114, 4, '2023-06-04', '2023-06-06 11:49:17', '08:15:00', 19.25, 0, 'Fragile <glass>');
INSERT INTO orders VALUES (115, 5, '2023-11-15', '2023-11-17 12:02:46', '09:30:00', 163.04, 1, 'Rush order');
INSERT INTO orders VALUES (116, 6, '2023-04-26', '2023-04-28 13:15:15', '10:45:00', 407.95, 1, NULL);
INSERT INTO orders VALUES (117, 7, '2023-09-09', '2023-09-11 14:28:44', '11:00:00', 6.0, 1, 'Zustellung nach 18 Uhr');
INSERT INTO orders VALUES (118, 8, '2023-02-20', NULL, '12:15:00', 97.6, 0, NULL);
INSERT INTO orders VALUES (119, 9, '2023-07-03', '2023-07-05 16:54:42', '13:30:00', 17.55, 1, '請求書を同封');
INSERT INTO orders VALUES (120, 10, '2023-12-14', '2023-12-16 17:07:11', '14:45:00', 117.17, 1, 'Call before delivery');
INSERT INTO orders VALUES (121, 1, '2024-05-25', '2024-05-27 08:20:40', '15:00:00', 12.3, 1, NULL);
INSERT INTO orders VALUES (122, 2, '2024-10-08', '2024-10-10 09:33:09', '16:15:00', 15.25, 0, 'Deliver to "back door"');
INSERT INTO orders VALUES (123, 3, '2024-03-19', '2024-03-21 10:46:38', '17:30:00', 181.15, 1, 'Ring twice & wait');
INSERT INTO orders VALUES (124, 4, '2024-08-02', '2024-08-04 11:59:07', '18:45:00', 342.35, 1, 'Fragile <glass>');
INSERT INTO orders VALUES (125, 5, '2024-01-13', NULL, '07:00:00', 5.25, 1, 'Rush order');
INSERT INTO orders VALUES (126, 6, '2024-06-24', '2024-06-26 13:25:05', '08:15:00', 82.2, 0, NULL);
INSERT INTO orders VALUES (127, 7, '2024-11-07', '2024-11-09 14:38:34', '09:30:00', 153.95, 1, 'Zustellung nach 18 Uhr');
INSERT INTO orders VALUES (128, 8, '2024-04-18', '2024-04-20 15:51:03', '10:45:00', 35.24, 1, NULL);
INSERT INTO orders VALUES (129, 9, '2024-09-01', '2024-09-03 16:04:32', '11:00:00', 8.2, 1, '請求書を同封');
INSERT INTO orders VALUES (130, 10, '2024-02-12', '2024-02-14 17:17:01', '12:15:00', 11.25, 0, 'Call before delivery');
INSERT INTO orders VALUES (131, 1, '2024-07-23', '2024-07-25 08:30:30', '13:30:00', 134.46, 1, NULL);
INSERT INTO orders VALUES (132, 4, '2024-12-06', NULL, '14:45:00', 389.7, 1, 'Deliver to "back door"');
INSERT INTO orders VALUES (133, 7, '2024-05-17', '2024-05-19 10:56:28', '15:00:00', 4.5, 1, 'Ring twice & wait');
INSERT INTO orders VALUES (134, 10, '2024-10-28', '2024-10-28 11:09:57', '16:15:00', 66.8, 0, 'Fragile <glass>');
INSERT INTO orders VALUES (135, 3, '2024-03-11', '2024-03-13 12:22:26', '17:30:00', 132.4, 1, 'Rush order');
INSERT INTO orders VALUES (136, 6, '2024-08-22', '2024-08-24 13:35:55', '18:45:00', 270.47, 1, NULL);
INSERT INTO order_lines VALUES (101, 1, 4, 1, 0.75);
INSERT INTO order_lines VALUES (102, 1, 5, 2, 7.2);
INSERT INTO order_lines VALUES (102, 2, 8, 3, 4.1);
INSERT INTO order_lines VALUES (103, 1, 6, 3, 14.3);
INSERT INTO order_lines VALUES (103, 2, 1, 5, 2.5);
INSERT INTO order_lines VALUES (103, 3, 4, 7, 0.75);
INSERT INTO order_lines VALUES (104, 1, 7, 4, 3.95);
INSERT INTO order_lines VALUES (104, 2, 2, 7, 19.99);
INSERT INTO order_lines VALUES (104, 3, 5, 1, 7.2);
INSERT INTO order_lines VALUES (104, 4, 8, 4, 4.1);
INSERT INTO order_lines VALUES (105, 1, 8, 5, 4.1);
INSERT INTO order_lines VALUES (106, 1, 1, 6, 2.5);
INSERT INTO order_lines VALUES (106, 2, 4, 2, 0.75);
INSERT INTO order_lines VALUES (107, 1, 2, 7, 19.99);
INSERT INTO order_lines VALUES (107, 2, 5, 4, 7.2);
INSERT INTO order_lines VALUES (107, 3, 8, 1, 4.1);
INSERT INTO order_lines VALUES (108, 1, 3, 8, 49.0);
INSERT INTO order_lines VALUES (108, 2, 6, 6, 14.3);
INSERT INTO order_lines VALUES (108, 3, 1, 4, 2.5);
INSERT INTO order_lines VALUES (108, 4, 4, 2, 0.75);
INSERT INTO order_lines VALUES (109, 1, 4, 9, 0.75);
INSERT INTO order_lines VALUES (110, 1, 5, 1, 7.2);
INSERT INTO order_lines VALUES (110, 2, 8, 1, 4.1);
INSERT INTO order_lines VALUES (111, 1, 6, 2, 14.3);
INSERT INTO order_lines VALUES (111, 2, 1, 3, 2.5);
INSERT INTO order_lines VALUES (111, 3, 4, 4, 0.75);
INSERT INTO order_lines VALUES (112, 1, 7, 3, 3.95);
INSERT INTO order_lines VALUES (112, 2, 2, 5, 19.99);
INSERT INTO order_lines VALUES (112, 3, 5, 7, 7.2);
INSERT INTO order_lines VALUES (112, 4, 8, 9, 4.1);
INSERT INTO order_lines VALUES (113, 1, 8, 4, 4.1);
INSERT INTO order_lines VALUES (114, 1, 1, 5, 2.5);
INSERT INTO order_lines VALUES (114, 2, 4, 9, 0.75);
INSERT INTO order_lines VALUES (115, 1, 2, 6, 19.99);
INSERT INTO order_lines VALUES (115, 2, 5, 2, 7.2);
INSERT INTO order_lines VALUES (115, 3, 8, 7, 4.1);
INSERT INTO order_lines VALUES (116, 1, 3, 7, 49.0);
INSERT INTO order_lines VALUES (116, 2, 6, 4, 14.3);
INSERT INTO order_lines VALUES (116, 3, 1, 1, 2.5);
INSERT INTO order_lines VALUES (116, 4, 4, 7, 0.75);
INSERT INTO order_lines VALUES (117, 1, 4, 8, 0.75);
INSERT INTO order_lines VALUES (118, 1, 5, 9, 7.2);
INSERT INTO order_lines VALUES (118, 2, 8, 8, 4.1);
INSERT INTO order_lines VALUES (119, 1, 6, 1, 14.3);
INSERT INTO order_lines VALUES (119, 2, 1, 1, 2.5);
INSERT INTO order_lines VALUES (119, 3, 4, 1, 0.75);
INSERT INTO order_lines VALUES (120, 1, 7, 2, 3.95);
INSERT INTO order_lines VALUES (120, 2, 2, 3, 19.99);
INSERT INTO order_lines VALUES (120, 3, 5, 4, 7.2);
INSERT INTO order_lines VALUES (120, 4, 8, 5, 4.1);
INSERT INTO order_lines VALUES (121, 1, 8, 3, 4.1);
INSERT INTO order_lines VALUES (122, 1, 1, 4, 2.5);
INSERT INTO order_lines VALUES (122, 2, 4, 7, 0.75);
INSERT INTO order_lines VALUES (123, 1, 2, 5, 19.99);
INSERT INTO order_lines VALUES (123, 2, 5, 9, 7.2);
INSERT INTO order_lines VALUES (123, 3, 8, 4, 4.1);
INSERT INTO order_lines VALUES (124, 1, 3, 6, 49.0);
INSERT INTO order_lines VALUES (124, 2, 6, 2, 14.3);
INSERT INTO order_lines VALUES (124, 3, 1, 7, 2.5);
INSERT INTO order_lines VALUES (124, 4, 4, 3, 0.75);
INSERT INTO order_lines VALUES (125, 1, 4, 7, 0.75);
INSERT INTO order_lines VALUES (126, 1, 5, 8, 7.2);
INSERT INTO order_lines VALUES (126, 2, 8, 6, 4.1);
INSERT INTO order_lines VALUES (127, 1, 6, 9, 14.3);
INSERT INTO order_lines VALUES (127, 2, 1, 8, 2.5);
INSERT INTO order_lines VALUES (127, 3, 4, 7, 0.75);
INSERT INTO order_lines VALUES (128, 1, 7, 1, 3.95);
INSERT INTO order_lines VALUES (128, 2, 2, 1, 19.99);
INSERT INTO order_lines VALUES (128, 3, 5, 1, 7.2);
INSERT INTO order_lines VALUES (128, 4, 8, 1, 4.1);
INSERT INTO order_lines VALUES (129, 1, 8, 2, 4.1);
INSERT INTO order_lines VALUES (130, 1, 1, 3, 2.5);
INSERT INTO order_lines VALUES (130, 2, 4, 5, 0.75);
INSERT INTO order_lines VALUES (131, 1, 2, 4, 19.99);
INSERT INTO order_lines VALUES (131, 2, 5, 7, 7.2);
INSERT INTO order_lines VALUES (131, 3, 8, 1, 4.1);
INSERT INTO order_lines VALUES (132, 1, 3, 5, 49.0);
INSERT INTO order_lines VALUES (132, 2, 6, 9, 14.3);
INSERT INTO order_lines VALUES (132, 3, 1, 4, 2.5);
INSERT INTO order_lines VALUES (132, 4, 4, 8, 0.75);
INSERT INTO order_lines VALUES (133, 1, 4, 6, 0.75);
INSERT INTO order_lines VALUES (134, 1, 5, 7, 7.2);
INSERT INTO order_lines VALUES (134, 2, 8, 4, 4.1);
INSERT INTO order_lines VALUES (135, 1, 6, 8, 14.3);
INSERT INTO order_lines VALUES (135, 2, 1, 6, 2.5);
INSERT INTO order_lines VALUES (135, 3, 4, 4, 0.75);
INSERT INTO order_lines VALUES (136, 1, 7, 9, 3.95);
INSERT INTO order_lines VALUES (136, 2, 2, 8, 19.99);
INSERT INTO order_lines VALUES (136, 3, 5, 7, 7.2);
INSERT INTO order_lines VALUES (136, 4, 8, 6, 4.1);
COMMIT;
