document.getElementById("served").innerText = "the page and its script";
