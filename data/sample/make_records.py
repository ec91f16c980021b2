#!/usr/bin/env python3
"""Writes the initial records of the sample application into the records sections of
customer.form, product.form and orders.form (everything after their "records" line).

The data is made up but consistent: derived and looked-up fields hold what their
formulas give (with the formula language's rounding and the VAT rates of the shipped
KL.C0: 17.5, 5 and 0 percent), and every customer's balance is the total of its orders
that are neither paid nor cancelled. Run it again after changing it; the output is
the same every time.
"""
import datetime
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
VAT_RATES = {1: 17.5, 2: 5.0, 3: 0.0}
rnd = random.Random(1988)

# ---- the formula language's arithmetic -------------------------------------------


def number_text(v):
    return "%.16g" % v


def round_to(x, n=0):
    """Round(x, n): away from zero on the number text of x times 10 to the n."""
    t = number_text(x * 10 ** n)
    if "." not in t or "e" in t:
        return float(t) / 10 ** n
    whole, frac = t.split(".")
    ip = int(whole)
    if frac[0] >= "5":
        ip += -1 if t.startswith("-") else 1
    return ip / 10 ** n


def vat_on(x, rate):
    return VAT_RATES[rate] * x / 100


def plus_vat(x, rate):
    return (VAT_RATES[rate] + 100) * x / 100


# ---- cells as the designer reads them --------------------------------------------


def money(v):
    text = "%.2f" % v
    return text if float(text) == v else repr(v)


def cell(text):
    return str(text).replace("\\", "\\\\").replace("|", "\\|")


def block(lines):
    return "\\n".join(cell(l) for l in lines)


def date(d):
    return d.isoformat() if d else ""


# ---- customers -------------------------------------------------------------------

FIRST = ["Harbour", "Quayside", "Tidewater", "Anchor", "Seaview", "Estuary", "Lighthouse", "Breakwater",
         "Saltmarsh", "Kingfisher", "Pilot", "Compass", "Mariner", "Channel", "Headland", "Riverside",
         "Beacon", "Westerly", "Northshore", "Keel", "Slipway", "Mooring", "Creekside", "Ferry"]
SECOND = ["Boatyard", "Marine Services", "Chandlery", "Sailing Club", "Boat Builders", "Yacht Charter",
          "Marina", "Fisheries", "Rigging Co", "Moorings Ltd", "Sea School", "Boat Repairs", "Shipwrights",
          "Outboards", "Dive Centre", "Harbour Trust"]
TOWNS = [("Falmouth", "TR11"), ("Plymouth", "PL1"), ("Dartmouth", "TQ6"), ("Poole", "BH15"),
         ("Southampton", "SO14"), ("Portsmouth", "PO1"), ("Brixham", "TQ5"), ("Weymouth", "DT4"),
         ("Lymington", "SO41"), ("Cowes", "PO31"), ("Chichester", "PO19"), ("Ipswich", "IP3"),
         ("Whitby", "YO21"), ("Oban", "PA34"), ("Aberdeen", "AB11"), ("Swansea", "SA1"),
         ("Milford Haven", "SA73"), ("Penzance", "TR18"), ("Padstow", "PL28"), ("Salcombe", "TQ8")]
STREETS = ["Quay Street", "Harbour Road", "Fore Street", "Marine Parade", "Wharf Road", "Dock Lane",
           "Strand", "Esplanade", "Ferry Road", "Boatyard Lane", "Church Street", "High Street"]
PEOPLE = ["Alice Penrose", "Tom Tregenza", "Mary Hocking", "James Carne", "Sarah Polglase", "David Rowe",
          "Ruth Pascoe", "Peter Nance", "Jenny Trewin", "Mark Bolitho", "Helen Jago", "Robert Hosking",
          "Claire Vosper", "Andrew Kitto", "Emma Chegwidden", "Simon Curnow", "Lucy Trembath", "Paul Angove"]
NOTES = [["Delivers by boat at high water only.", "Ring the yard office before delivery."],
         ["Prefers invoices by post."],
         ["Long-standing customer since the old shop.", "Ask for the foreman, not reception.",
          "Closed on Mondays in winter."],
         ["Credit limit raised after review."],
         ["Orders for the club's racing fleet each spring."]]
TERMS = ["Cash with order", "7 days", "14 days", "30 days", "60 days", "Pro forma"]

customers = []
used_names = set()
for i in range(82):
    while True:
        name = "%s %s" % (rnd.choice(FIRST), rnd.choice(SECOND))
        if name not in used_names and len(name) <= 30:
            used_names.add(name)
            break
    town, area = rnd.choice(TOWNS)
    address = ["%d %s" % (rnd.randint(1, 120), rnd.choice(STREETS))]
    if rnd.random() < 0.4:
        address.insert(0, "Unit %d, The Old Sail Loft" % rnd.randint(1, 12))
    customers.append({
        "ACCOUNT": 1001 + i,
        "NAME": name,
        "CONTACT": rnd.choice(PEOPLE),
        "PHONE": "0%d %06d" % (rnd.randint(1200, 1999), rnd.randint(100000, 999999)),
        "ADDRESS": address,
        "TOWN": town,
        "POSTCODE": "%s %d%s%s" % (area, rnd.randint(1, 9), rnd.choice("ABDEFGHJLNPQRSTUWXYZ"),
                                   rnd.choice("ABDEFGHJLNPQRSTUWXYZ")),
        "VAT NUMBER": "GB %03d %04d %02d" % (rnd.randint(100, 999), rnd.randint(0, 9999), rnd.randint(0, 99)),
        "TERMS": rnd.choice(TERMS),
        "OPENED": datetime.date(2015, 1, 5) + datetime.timedelta(days=rnd.randint(0, 3200)),
        "CREDIT LIMIT": float(rnd.choice([500, 1000, 1500, 2500, 5000, 10000])),
        "NOTES": rnd.choice(NOTES) if rnd.random() < 0.3 else [],
        "deleted": False,
    })
# Two accounts that were closed: deleted records no order refers to.
for c in (customers[20], customers[57]):
    c["deleted"] = True
live_customers = [c for c in customers if not c["deleted"]]

# ---- products --------------------------------------------------------------------

CATALOGUE = [
    ("RP", "Rope and cordage", "metre", 1, [("Braided polyester rope 10mm", 2.85), ("Three-strand nylon 12mm", 2.40),
                                            ("Dyneema halyard 6mm", 4.95), ("Shock cord 8mm", 0.95),
                                            ("Mooring warp 16mm", 5.60), ("Whipping twine, reel", 3.75)]),
    ("FA", "Fasteners", "box of 100", 1, [("Stainless screws 4x25", 8.40), ("Bronze ring nails", 11.20),
                                          ("Nyloc nuts M6", 6.90), ("Rivets, aluminium 4.8", 7.35),
                                          ("Washers, penny M8", 5.10)]),
    ("PV", "Paint and varnish", "tin", 1, [("Antifouling, blue 2.5l", 79.50), ("Yacht varnish 750ml", 24.95),
                                           ("Primer, two-pack 1l", 38.00), ("Deck paint, grey 750ml", 21.50),
                                           ("Thinners 1l", 9.25)]),
    ("TL", "Tools", "each", 1, [("Rigging knife", 18.50), ("Swaging tool", 64.00), ("Sail palm", 14.95),
                                ("Caulking iron", 22.75), ("Hand drill, brace", 45.00)]),
    ("SF", "Safety equipment", "each", 2, [("Lifejacket 150N", 89.00), ("Flare pack, coastal", 72.50),
                                           ("Throwing line", 29.95), ("Fire blanket", 16.40),
                                           ("First aid kit, marine", 34.50)]),
    ("EL", "Electrical", "each", 1, [("Navigation light, LED", 42.00), ("Bilge pump switch", 27.80),
                                     ("Battery isolator", 31.25), ("Tinned cable 2.5mm, 10m", 19.90),
                                     ("Solar panel 50W", 118.00)]),
    ("PL", "Plumbing", "each", 1, [("Seacock, bronze 3/4in", 56.00), ("Hose clip, stainless", 1.85),
                                   ("Sanitation hose, metre", 6.40), ("Hand pump, galley", 48.50)]),
    ("AD", "Adhesives", "tube", 1, [("Polyurethane sealant", 14.20), ("Epoxy resin kit 1kg", 42.90),
                                    ("Contact adhesive 250ml", 9.80), ("Silicone, marine grade", 8.95)]),
    ("CL", "Cleaning", "bottle", 1, [("Hull cleaner 1l", 12.50), ("Teak cleaner 1l", 16.75),
                                     ("Bilge cleaner 1l", 10.95), ("Chrome polish", 7.40)]),
    ("CB", "Charts and books", "each", 3, [("Chart, Falmouth to Plymouth", 24.00), ("Tide tables 2025", 9.99),
                                           ("Almanac, south coast", 34.99), ("Knots and splices", 12.99),
                                           ("Pilot guide, West Country", 29.50)]),
    ("DH", "Deck hardware", "each", 1, [("Cleat, stainless 150mm", 19.60), ("Shackle, D 8mm", 6.25),
                                        ("Block, single 40mm", 23.40), ("Fairlead, bronze", 17.90),
                                        ("Winch handle", 38.50), ("Snatch block", 54.00)]),
    ("CT", "Clothing", "each", 1, [("Sailing gloves", 24.50), ("Deck boots", 68.00),
                                   ("Smock, waterproof", 95.00), ("Woolly hat", 12.00)]),
]
SUPPLIERS = ["Westcountry Marine", "Solent Wholesale", "Cornish Rope Works", "Tamar Paints",
             "Channel Safety", "Brightwater Electrics", "Atlantic Fixings", "Nautical Books Ltd"]

products = []
for prefix, category, unit, vat, items in CATALOGUE:
    for n, (description, price) in enumerate(items, start=1):
        cost = round_to(price * rnd.uniform(0.55, 0.75), 2)
        stock = rnd.randint(0, 240)
        level = rnd.choice([5, 10, 20, 25, 40, 50])
        products.append({
            "CODE": "%s-%04d" % (prefix, n * 10 + rnd.randint(0, 9)),
            "DESCRIPTION": description,
            "CATEGORY": category,
            "UNIT": unit,
            "SUPPLIER": rnd.choice(SUPPLIERS),
            "WEIGHT KG": round(rnd.choice([0.035, 0.2, 0.25, 0.5, 0.75, 1.2, 2.5, 3.0, 4.8, 12.5]), 3),
            "PRICE": price,
            "VAT RATE": vat,
            "COST": cost,
            "IN STOCK": stock,
            "REORDER LEVEL": level,
            "deleted": False,
        })
for p in (products[7], products[44]):
    p["deleted"] = True
live_products = [p for p in products if not p["deleted"]]

# ---- orders ----------------------------------------------------------------------

orders = []
start = datetime.date(2024, 1, 3)
day = start
for i in range(305):
    day += datetime.timedelta(days=rnd.choice([0, 1, 1, 2, 3]))
    if day.weekday() >= 5:
        day += datetime.timedelta(days=7 - day.weekday())
    c = rnd.choice(live_customers)
    p = rnd.choice(live_products)
    quantity = rnd.choice([1, 1, 2, 2, 3, 4, 5, 6, 10, 12, 20, 25, 50])
    discount = float(rnd.choice([0, 0, 0, 0, 0, 5, 10]))
    net = round_to(p["PRICE"] * quantity * (100 - discount) / 100, 2)
    vat = round_to(vat_on(net, p["VAT RATE"]), 2)
    age = (datetime.date(2025, 7, 1) - day).days
    if age > 120:
        status = rnd.choice(["Paid"] * 9 + ["Cancelled", "Invoiced"])
    elif age > 30:
        status = rnd.choice(["Paid", "Paid", "Invoiced", "Dispatched"])
    else:
        status = rnd.choice(["Open", "Open", "Dispatched", "Invoiced"])
    paid = day + datetime.timedelta(days=rnd.randint(7, 45)) if status == "Paid" else None
    notes = []
    if rnd.random() < 0.15:
        notes = rnd.choice([["Deliver to the pontoon office."], ["Leave with the harbour master", "if nobody is in."],
                            ["Urgent: boat launches on Friday."], ["Collect from the shop."]])
    orders.append({
        "ORDER NO": 10001 + i,
        "ORDER DATE": day,
        "ORDER TIME": "%02d:%02d:%02d" % (rnd.randint(8, 17), rnd.randint(0, 59), rnd.randint(0, 59)),
        "ACCOUNT": c["ACCOUNT"], "CUSTOMER": c["NAME"], "CUSTOMER TOWN": c["TOWN"],
        "PRODUCT": p["CODE"], "DESCRIPTION": p["DESCRIPTION"], "QUANTITY": quantity,
        "UNIT PRICE": p["PRICE"], "DISCOUNT": discount, "NET": net, "VAT RATE": p["VAT RATE"], "VAT": vat,
        "TOTAL": net + vat, "STATUS": status, "PAID ON": paid, "DELIVERY NOTES": notes,
        "deleted": False,
    })
# Orders entered by mistake and deleted straight away.
for o in orders[40::61]:
    o["deleted"] = True

# Three accounts opened after the orders above, so that a name search has relatives to
# find: SMI* lists the first two, and the mid-text search finds the third as well.
for account, name, contact, phone, town, area in (
        (1083, "Smith & Sons Boatyard", "Peter Smith", "01326 555101", "Falmouth", "TR11"),
        (1084, "Smithson Marine", "Jenny Smithson", "01752 555202", "Plymouth", "PL1"),
        (1085, "Blacksmith Forge Works", "Tom Pascoe", "01872 555303", "Truro", "TR1")):
    customers.append({
        "ACCOUNT": account, "NAME": name, "CONTACT": contact, "PHONE": phone, "ADDRESS": ["1 Quay Street"],
        "TOWN": town, "POSTCODE": area + " 1AA", "VAT NUMBER": "GB 100 0000 %02d" % (account - 1000),
        "TERMS": "30 days", "OPENED": datetime.date(2024, 3, 1), "CREDIT LIMIT": 1000.0, "NOTES": [],
        "deleted": False,
    })

for c in customers:
    owed = 0.0
    for o in orders:
        if not o["deleted"] and o["ACCOUNT"] == c["ACCOUNT"] and o["STATUS"] not in ("Paid", "Cancelled"):
            owed += o["TOTAL"]
    c["BALANCE"] = owed

# ---- the records sections --------------------------------------------------------


def row(values, deleted):
    text = " | ".join(values)
    return ("  deleted: " if deleted else "  ") + text.rstrip()


def customer_rows():
    header = ("records ACCOUNT | NAME | CONTACT | PHONE | ADDRESS | TOWN | POSTCODE | VAT NUMBER | TERMS | "
              "OPENED | CREDIT LIMIT | BALANCE | OVER LIMIT | NOTES | ACCOUNT NAME | ACCOUNT NO")
    rows = [header]
    for c in customers:
        over = "OVER LIMIT" if c["BALANCE"] > c["CREDIT LIMIT"] else ""
        rows.append(row([str(c["ACCOUNT"]), cell(c["NAME"]), cell(c["CONTACT"]), c["PHONE"], block(c["ADDRESS"]),
                         cell(c["TOWN"]), c["POSTCODE"], c["VAT NUMBER"], c["TERMS"], date(c["OPENED"]),
                         money(c["CREDIT LIMIT"]), money(c["BALANCE"]), over, block(c["NOTES"]), cell(c["NAME"]),
                         str(c["ACCOUNT"])], c["deleted"]))
    return rows


def product_rows():
    header = ("records CODE | DESCRIPTION | CATEGORY | UNIT | SUPPLIER | WEIGHT KG | PRICE | VAT RATE | VAT AMOUNT | "
              "PRICE INC VAT | COST | MARGIN | IN STOCK | REORDER LEVEL | REORDER | STOCK VALUE")
    rows = [header]
    for p in products:
        price, rate, cost = p["PRICE"], p["VAT RATE"], p["COST"]
        margin = round_to((price - cost) / price * 100, 1)
        rows.append(row([p["CODE"], cell(p["DESCRIPTION"]), p["CATEGORY"], p["UNIT"], p["SUPPLIER"],
                         repr(p["WEIGHT KG"]), money(price), str(rate), money(round_to(vat_on(price, rate), 2)),
                         money(round_to(plus_vat(price, rate), 2)), money(cost), repr(margin), str(p["IN STOCK"]),
                         str(p["REORDER LEVEL"]), "Yes" if p["IN STOCK"] < p["REORDER LEVEL"] else "No",
                         money(round_to(cost * p["IN STOCK"], 2))], p["deleted"]))
    return rows


def order_rows():
    header = ("records ORDER NO | ORDER DATE | ORDER TIME | ACCOUNT | CUSTOMER | CUSTOMER TOWN | PRODUCT | "
              "DESCRIPTION | QUANTITY | UNIT PRICE | DISCOUNT | NET | VAT RATE | VAT | TOTAL | STATUS | PAID ON | "
              "DELIVERY NOTES")
    rows = [header]
    for o in orders:
        rows.append(row([str(o["ORDER NO"]), date(o["ORDER DATE"]), o["ORDER TIME"], str(o["ACCOUNT"]),
                         cell(o["CUSTOMER"]), cell(o["CUSTOMER TOWN"]), o["PRODUCT"], cell(o["DESCRIPTION"]),
                         str(o["QUANTITY"]), money(o["UNIT PRICE"]), money(o["DISCOUNT"]), money(o["NET"]),
                         str(o["VAT RATE"]), money(o["VAT"]), money(o["TOTAL"]), o["STATUS"], date(o["PAID ON"]),
                         block(o["DELIVERY NOTES"])], o["deleted"]))
    return rows


def replace_records(name, rows, sequence=None):
    path = os.path.join(HERE, name)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    at = next(i for i, l in enumerate(lines) if l.startswith("records"))
    head = lines[:at]
    if sequence is not None:
        head = [("sequence %d" % sequence) if l.startswith("sequence ") else l for l in head]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(head + rows) + "\n")


replace_records("customer.form", customer_rows())
replace_records("product.form", product_rows())
# New orders continue the numbers: ORDER NO is Default(SEQUENCE).
replace_records("orders.form", order_rows(), sequence=10001 + len(orders))
